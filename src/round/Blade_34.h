#pragma once
#include "round/Blade.h"

namespace hm {

/// Cuts every part of a stickman once, tinting it; no blood on the body and no darkening.
class Blade_34 final : public ComponentOf<Blade_34, Blade> {
 public:
  void Blade1(const std::vector<RaycastHit>& hit, int32_t i) override;
};

}  // namespace hm
