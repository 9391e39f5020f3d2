/*
 * Maps between world units, bottom-left screen pixels and top-left renderer pixels, with one scale
 * for both axes taken from the view's height.
 */
#include "platform/render/View.h"

namespace hm {

namespace {
constexpr float kSmallestSize = 1e-4f;
}

float View::PixelsPerUnit() const {
  return static_cast<float>(height) / (2.0f * std::max(orthographicSize, kSmallestSize));
}

Vec2 View::WorldToScreen(Vec2 world) const {
  const float k = PixelsPerUnit();
  return {(world.x - cameraPosition.x) * k + width * 0.5f,
          (world.y - cameraPosition.y) * k + height * 0.5f};
}

Vec2 View::ScreenToWorld(Vec2 screen) const {
  const float k = PixelsPerUnit();
  return {(screen.x - width * 0.5f) / k + cameraPosition.x,
          (screen.y - height * 0.5f) / k + cameraPosition.y};
}

Vec2 View::WorldToPixels(Vec2 world) const {
  const Vec2 s = WorldToScreen(world);
  // At height 1080 and size 5 the scale is 108: one unit above the camera gives s.y 648, so 432
  // here.
  return {s.x, static_cast<float>(height) - s.y};
}

}  // namespace hm
