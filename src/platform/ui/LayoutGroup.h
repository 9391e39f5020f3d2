#pragma once
#include "platform/core/Component.h"
#include "platform/ui/TextAnchor.h"

namespace hm {

/// Canvas units kept free inside a rect's edges.
struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

/// Places the active children of its object in a row or a column. It drives their anchors
/// (to the top-left corner), anchoredPosition and sizeDelta: set those through it, not by hand.
class LayoutGroup : public Component {
 public:
  RectOffset padding;
  /// Canvas units between neighbours.
  float spacing = 0;
  /// Where the row sits when it does not fill the rect.
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  /// Grows or shrinks this rect along the row to fit the children (a scroll view's content).
  bool resizeToContent = false;

  /// Places the children now; the UiSystem calls it before every hit test and drawing.
  virtual void ApplyLayout() = 0;

 protected:
  /// horizontal: a row (else a column); controlMain: sizes along the row come from
  /// LayoutElement preferred sizes; controlCross: children fill the row's thickness.
  void Arrange(bool horizontal, bool controlMain, bool controlCross);
};

}  // namespace hm
