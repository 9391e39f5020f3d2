#pragma once
#include "missions/Missions.h"

namespace hm {

/// Reach an experience total, counting the game being played.
/// While one is live in the scene, the gameplay keeps its counter.
class MissionExpCount final : public ComponentOf<MissionExpCount, Missions> {
 public:
  void FixedUpdate() override;
  const char* KindName() const override { return "MissionExpCount"; }
  int32_t Requirement() const override { return requiredExp; }
  void SetRequirement(int32_t value) override { requiredExp = value; }
  int32_t Progress() const override;
 private:
  int32_t requiredExp = 0;
};

}  // namespace hm
