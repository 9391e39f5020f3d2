#pragma once
#include "round/Blade.h"

namespace hm {

/// The "Slicer": up to three cuts per stickman, one point each.
class Blade_3 final : public ComponentOf<Blade_3, Blade> {
 public:
  /// Cuts after which every part of the stickman is used.
  static constexpr int32_t kCutsPerStickman = 3;

  void Blade1(const std::vector<RaycastHit>& hit, int32_t i) override;

 protected:
  bool HasFirstHitStep() const override { return true; }
};

}  // namespace hm
