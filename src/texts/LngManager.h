#pragma once
#include "platform/core/Component.h"

namespace hm {

/// Translates the label on its own object once, when it first starts, then removes itself:
/// text that code writes into the label later is not looked up again.
class LngManager final : public ComponentOf<LngManager> {
 public:
  void Start() override;
};

}  // namespace hm
