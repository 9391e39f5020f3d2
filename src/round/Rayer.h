#pragma once
#include "platform/core/Component.h"

namespace hm {

/// A debugging probe: at start it names the first object below it in the log
/// and marks the spot with a short white line for 15 s. Silent and unseen
/// unless the debug keys are on.
class Rayer final : public ComponentOf<Rayer> {
 public:
  static constexpr float kLineLength = 1;  ///< units, straight down
  static constexpr float kLineTime = 15;   ///< s the line stays

  void Start() override;
};

}  // namespace hm
