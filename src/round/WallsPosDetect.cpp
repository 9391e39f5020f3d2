/*
 * Maps pixel column 0 or pixelWidth to a world x through the main camera; without a camera the
 * wall stays put, yet the component still goes.
 */
#include "round/WallsPosDetect.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace hm {

void WallsPosDetect::Start() {
  World& w = world();
  if (const Camera* cam = Camera::Main(w)) {
    const float screenX = left ? 0.0f : static_cast<float>(cam->pixelWidth());
    const float x = cam->ScreenToWorldPoint(Vec3{screenX, 0, 0}).x;
    object().SetPosition(Vec3{left ? x - kOutside : x + kOutside, kHeight, 0});
  }
  w.Destroy(this);
}

}  // namespace hm
