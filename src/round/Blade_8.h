#pragma once
#include "round/Blade.h"

namespace hm {

/// Never uses a part up: a part scores every frame the ray crosses it. No blood, no sprays.
class Blade_8 final : public ComponentOf<Blade_8, Blade> {
 public:
  void Blade1(const std::vector<RaycastHit>& hit, int32_t i) override;
};

}  // namespace hm
