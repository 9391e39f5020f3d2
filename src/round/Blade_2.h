#pragma once
#include "round/Blade.h"

namespace hm {

/// The "Green Double": one cut per stickman, worth two points, with its own blood at every cut.
class Blade_2 final : public ComponentOf<Blade_2, Blade> {
 public:
  void Blade1(const std::vector<RaycastHit>& hit, int32_t i) override;

 protected:
  void PerHit(const std::vector<RaycastHit>& hit, int32_t i) override;
};

}  // namespace hm
