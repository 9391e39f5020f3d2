#pragma once
#include "round/Blade.h"

namespace hm {

/// The first shop blade: one cut per stickman, one point per cut.
class Blade_1 final : public ComponentOf<Blade_1, Blade> {
 public:
  /// Cuts after which every part of the stickman is used.
  static constexpr int32_t kCutsPerStickman = 1;
  /// Slightly longer than the other blades, so a quick flick still reaches the part.
  static constexpr float kBlade1RayFactor = 1.88f;

  void Blade1(const std::vector<RaycastHit>& hit, int32_t i) override;

 protected:
  float RayFactor() const override { return kBlade1RayFactor; }
  bool HasFirstHitStep() const override { return true; }
};

}  // namespace hm
