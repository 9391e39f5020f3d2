#pragma once
#include "platform/core/Component.h"

namespace hm {

/// A trail marker dropped by the blade every frame of a drag. It only exists to
/// give the ray its ends and the trail its points, so it expires on its own.
class Circle : public ComponentOf<Circle> {
 public:
  /// Scaled seconds a marker lives after it first becomes active.
  static constexpr float kLifetime = 1.0f;

  void Start() override;

 private:
  Routine Expire();
};

}  // namespace hm
