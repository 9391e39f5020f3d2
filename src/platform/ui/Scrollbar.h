#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace hm {

class RectTransform;

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A bar with a draggable handle. The handle's parent rect is the track; the handle's anchors
/// are driven from value and size.
class Scrollbar final : public ComponentOf<Scrollbar> {
 public:
  Handle<RectTransform> handleRect;
  ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
  /// 0..1: where the handle is along the track, from the direction's start.
  float value = 0;
  /// 0..1: the handle's length as a part of the track.
  float size = 0.2f;
  bool interactable = true;
  /// Run with the new value whenever SetValue or a drag changes it.
  std::vector<std::function<void(float)>> onValueChanged;

  /// Clamps to 0..1 and runs the handlers if the value changed.
  void SetValue(float v);
  bool IsInteractable() const;
  bool IsVertical() const;
  /// A drag of the handle by that many screen pixels.
  void DragBy(Vec2 pixels);
  /// A press on the track outside the handle brings the handle's centre there.
  void JumpTo(Vec2 screenPoint);
  /// Places the handle from value and size.
  void UpdateHandle();

 private:
  RectTransform* Track() const;
  bool Reversed() const;
};

}  // namespace hm
