#pragma once
#include "platform/ui/LayoutGroup.h"

namespace hm {

/// A row, left to right.
class HorizontalLayoutGroup final : public ComponentOf<HorizontalLayoutGroup, LayoutGroup> {
 public:
  /// Widths from LayoutElement.preferredWidth (children without one keep theirs).
  bool childControlWidth = true;
  /// Heights fill the padded rect (or LayoutElement.preferredHeight).
  bool childControlHeight = false;

  void ApplyLayout() override { Arrange(true, childControlWidth, childControlHeight); }
};

}  // namespace hm
