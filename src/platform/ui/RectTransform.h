#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace hm {

class Canvas;

/// Placement of a widget inside its parent's rect (or the canvas, for a canvas's children).
/// Canvas units, y up. The object's local scale scales the rect, and everything under it, about
/// its pivot; rotation is ignored.
class RectTransform final : public ComponentOf<RectTransform> {
 public:
  /// Fractions (0..1) of the parent rect where the rect's corners are anchored.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  /// From the anchor reference point (the anchors lerped by the pivot) to the pivot, canvas units.
  Vec2 anchoredPosition;
  /// Size beyond the anchors' span, canvas units; the whole size when both anchors meet.
  Vec2 sizeDelta{100, 100};
  /// Point of the rect (0..1 of its size) that anchoredPosition places and scale keeps fixed.
  Vec2 pivot{0.5f, 0.5f};
  /// Children are drawn and hit only inside this rect (a scroll view's viewport).
  bool clipChildren = false;

  /// The rect in canvas units, after this and every parent's scale.
  Rect WorldRect() const;
  /// The rect in screen pixels, origin bottom-left, y up.
  Rect ScreenRect() const;
  /// Own size before any scale, canvas units.
  Vec2 Size() const;
  /// The canvas this widget belongs to, or null.
  Canvas* GetCanvas() const;
  /// Screen pixels per canvas unit of anchoredPosition (canvas scale × the parents' scales).
  Vec2 PixelsPerUnit() const;
  /// Moves the rect by a distance in screen pixels.
  void MoveByPixels(Vec2 pixels);
  /// Moves the rect so that its pivot lands on a screen point (pixels, origin bottom-left).
  void SetScreenPosition(Vec2 pixels);
  /// Anchors to the parent's corners with no margin, so the rect fills its parent.
  void Stretch();

 private:
  /// A rect before any scale, and the map (p × scale + offset) from that frame to canvas units.
  struct Placement {
    Rect rect;
    Vec2 scale{1, 1};
    Vec2 offset;
  };
  Placement Resolve() const;
};

}  // namespace hm
