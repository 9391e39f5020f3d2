#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace hm {

/// How a canvas follows a screen whose shape differs from its reference.
enum class ScreenMatchMode {
  /// Blend the width and height ratios by matchWidthOrHeight.
  MatchWidthOrHeight,
  /// The smaller of the two ratios: the reference rect always fits inside the screen and the
  /// canvas grows along the other axis, so that anchored widgets never run into each other.
  Expand,
};

/// The root of a widget tree: a screen-space overlay whose rect fills the screen. Canvas units
/// are screen pixels divided by the scale factor, which follows the reference resolution.
class Canvas final : public ComponentOf<Canvas> {
 public:
  /// The screen size the layout is authored for, pixels.
  Vec2 referenceResolution{1920, 1080};
  /// Expand by default: a portrait or 4:3 screen keeps the whole reference layout in view, while
  /// at 16:9 and wider it is the height scale, as with matchWidthOrHeight 1.
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  /// With MatchWidthOrHeight: 0 scales with the screen width, 1 with the height; between, a log-space blend.
  float matchWidthOrHeight = 1;
  /// Canvases draw from low to high; higher ones take presses first.
  int sortingOrder = 0;

  /// Screen pixels per canvas unit at the current screen size.
  float ScaleFactor() const;
  /// The scale rule on its own: screen and reference in pixels, match clamped to 0..1.
  static float ScaleFor(Vec2 screen, Vec2 reference, float match);
  /// The Expand rule on its own: the smaller of the width and height ratios.
  static float ExpandScaleFor(Vec2 screen, Vec2 reference);
  /// The whole screen in canvas units.
  Rect CanvasRect() const;

  /// Makes sure the world runs its widgets (input, layout, drawing) from the first frame on.
  void Awake() override;
};

}  // namespace hm
