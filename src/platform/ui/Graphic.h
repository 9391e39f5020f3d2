#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace hm {

class UiPainter;

/// Something a widget draws in its rect (a picture or a label).
class Graphic : public Component {
 public:
  /// Multiplied with the picture or glyphs.
  Color color = Color::White();
  /// Takes presses (and hides them from the game) even without a button; for modal backdrops.
  bool raycastTarget = false;

  /// Draws into `screenRect` (pixels, y up) with `tint` multiplied in; `pixelsPerUnit` turns
  /// canvas units (font sizes, borders) into pixels.
  virtual void Draw(UiPainter& painter, const Rect& screenRect, Color tint, float pixelsPerUnit) = 0;
};

}  // namespace hm
