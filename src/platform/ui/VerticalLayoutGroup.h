#pragma once
#include "platform/ui/LayoutGroup.h"

namespace hm {

/// A column, top to bottom.
class VerticalLayoutGroup final : public ComponentOf<VerticalLayoutGroup, LayoutGroup> {
 public:
  /// Heights from LayoutElement.preferredHeight (children without one keep theirs).
  bool childControlHeight = true;
  /// Widths fill the padded rect (or LayoutElement.preferredWidth).
  bool childControlWidth = false;

  void ApplyLayout() override { Arrange(false, childControlHeight, childControlWidth); }
};

}  // namespace hm
