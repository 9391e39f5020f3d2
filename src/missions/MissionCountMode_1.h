#pragma once
#include "missions/Missions.h"

namespace hm {

/// Finish a number of games.
/// While one is live in the scene, the gameplay keeps its counter.
class MissionCountMode_1 final : public ComponentOf<MissionCountMode_1, Missions> {
 public:
  void FixedUpdate() override;
  Routine TakeReward() override;
  const char* KindName() const override { return "MissionCountMode_1"; }
  int32_t Requirement() const override { return requiredMode_1; }
  void SetRequirement(int32_t value) override { requiredMode_1 = value; }
  int32_t Progress() const override { return countMode_1; }
 private:
  int32_t requiredMode_1 = 0;
};

}  // namespace hm
