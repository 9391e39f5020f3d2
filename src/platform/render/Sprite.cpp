#include "platform/render/Sprite.h"

namespace hm {

Vec2 Sprite::WorldSize() const {
  const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  return {width / ppu, height / ppu};
}

}  // namespace hm
