#pragma once
#include "platform/core/Component.h"

namespace hm {

/// What a widget asks of the layout group that places it.
class LayoutElement final : public ComponentOf<LayoutElement> {
 public:
  /// Canvas units; negative: keep the widget's own size.
  float preferredWidth = -1;
  float preferredHeight = -1;
  /// Left where it is, and takes no room in the row.
  bool ignoreLayout = false;
};

}  // namespace hm
