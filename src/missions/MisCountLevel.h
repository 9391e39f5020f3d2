#pragma once
#include "missions/Missions.h"

namespace hm {

/// Reach a level.
/// While one is live in the scene, the gameplay keeps its counter.
class MisCountLevel final : public ComponentOf<MisCountLevel, Missions> {
 public:
  void FixedUpdate() override;
  const char* KindName() const override { return "MisCountLevel"; }
  int32_t Requirement() const override { return requiredLevel; }
  void SetRequirement(int32_t value) override { requiredLevel = value; }
 private:
  int32_t requiredLevel = 0;
};

}  // namespace hm
