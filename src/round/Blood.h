#pragma once
#include "platform/core/Component.h"

namespace hm {

/// Decoration that removes itself 5 s after it appears.
class Blood final : public ComponentOf<Blood> {
 public:
  static constexpr float kLifetime = 5;  ///< scaled s

  void Start() override;

 private:
  Routine Life();
};

}  // namespace hm
