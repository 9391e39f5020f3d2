#pragma once
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace hm {

class RectTransform;
class Scrollbar;

/// A scrolling view: the content rect is moved by dragging inside the viewport or by the linked
/// scrollbars, always kept covering the viewport (or pinned top-left when smaller). The viewport
/// clips the content.
class ScrollRect final : public ComponentOf<ScrollRect> {
 public:
  Handle<RectTransform> content;
  /// This object's rect when empty.
  Handle<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  Handle<Scrollbar> horizontalScrollbar;
  Handle<Scrollbar> verticalScrollbar;

  /// x: 0 content's left edge at the viewport's, 1 its right edge; y: 0 bottom, 1 top.
  /// An axis whose content fits reads 0 (x) or 1 (y).
  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  /// Moves the content with a drag of that many screen pixels, along the enabled axes.
  void DragBy(Vec2 pixels);
  /// Clamps the content, follows a scrollbar that was moved, then updates both bars.
  void Sync();
  RectTransform* Viewport() const;

 private:
  void Clamp();
  void SyncBar(Scrollbar* bar, int axis);
  float lastBarValue[2] = {-1, -1};
};

}  // namespace hm
