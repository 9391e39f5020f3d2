#include "round/CuttingBoard.h"

#include <cstdio>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/core/Log.h"

namespace hm {

namespace {

/// A sliced board spans the main camera's view, so its frame sits on the screen's edges
/// whatever the screen's shape; without a camera, the picture's own size.
Vec2 SlicedSize(const Object& backdrop) {
  if (Camera* camera = Camera::Main(*backdrop.world())) {
    const float height = camera->orthographicSize * 2;
    const Vec2 scale = backdrop.LossyScale();
    if (scale.x != 0 && scale.y != 0) return Vec2{height * camera->aspect() / scale.x, height / scale.y};
  }
  const SpriteRenderer* sprite = backdrop.GetComponent<SpriteRenderer>();
  return sprite && sprite->sprite ? sprite->sprite->WorldSize() : Vec2{1, 1};
}

}  // namespace

bool CuttingBoard::DressBackdrop(SpriteDrawMode mode) {
  Object* backdrop = world().FindWithTag(kBackdropTag);
  SpriteRenderer* sprite = backdrop ? backdrop->GetComponent<SpriteRenderer>() : nullptr;
  if (!sprite) {
    Warn("board: no backdrop tagged \"%s\" with a sprite; the board is not shown", kBackdropTag);
    return false;
  }
  sprite->sprite = board;
  sprite->drawMode = mode;
  if (mode == SpriteDrawMode::Sliced) sprite->size = SlicedSize(*backdrop);
  return true;
}

}  // namespace hm
