#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace hm {

/// The root of a widget tree: a screen-space overlay whose rect fills the screen. Canvas units
/// are screen pixels divided by the scale factor, which follows the reference resolution.
class Canvas final : public ComponentOf<Canvas> {
 public:
  /// The screen size the layout is authored for, pixels.
  Vec2 referenceResolution{1920, 1080};
  /// 0 scales with the screen width, 1 with the height; between, a log-space blend.
  float matchWidthOrHeight = 1;
  /// Canvases draw from low to high; higher ones take presses first.
  int sortingOrder = 0;

  /// Screen pixels per canvas unit at the current screen size.
  float ScaleFactor() const;
  /// The scale rule on its own: screen and reference in pixels, match clamped to 0..1.
  static float ScaleFor(Vec2 screen, Vec2 reference, float match);
  /// The whole screen in canvas units.
  Rect CanvasRect() const;

  /// Makes sure the world runs its widgets (input, layout, drawing) from the first frame on.
  void Awake() override;
};

}  // namespace hm
