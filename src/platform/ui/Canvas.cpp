#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/ui/UiSystem.h"

namespace hm {

float Canvas::ScaleFor(Vec2 screen, Vec2 reference, float match) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  // A log-space blend, so that a screen twice as wide and half as high scales by 1 at match 0.5.
  float byWidth = std::log2(screen.x / reference.x);
  float byHeight = std::log2(screen.y / reference.y);
  return std::exp2(Lerp(byWidth, byHeight, Clamp01(match)));
}

float Canvas::ExpandScaleFor(Vec2 screen, Vec2 reference) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  // Through the blend at its ends, so that a screen as wide as the reference or wider scales
  // exactly as with a height match, to the last bit.
  const bool narrower = screen.x * reference.y < screen.y * reference.x;
  return ScaleFor(screen, reference, narrower ? 0.0f : 1.0f);
}

float Canvas::ScaleFactor() const {
  const Vec2 screen = UiSystem::Of(world()).ScreenSize();
  if (screenMatchMode == ScreenMatchMode::Expand) return ExpandScaleFor(screen, referenceResolution);
  return ScaleFor(screen, referenceResolution, matchWidthOrHeight);
}

Rect Canvas::CanvasRect() const {
  Vec2 screen = UiSystem::Of(world()).ScreenSize();
  float k = ScaleFactor();
  return {0, 0, screen.x / k, screen.y / k};
}

void Canvas::Awake() { UiSystem::Of(world()); }

}  // namespace hm
