#pragma once
#include "missions/Missions.h"

namespace hm {

/// Cut arms off.
/// While one is live in the scene, the gameplay keeps its counter.
class MissionArmSlice final : public ComponentOf<MissionArmSlice, Missions> {
 public:
  void FixedUpdate() override;
  Routine TakeReward() override;
  const char* KindName() const override { return "MissionArmSlice"; }
  int32_t Requirement() const override { return requiredArmSlice; }
  void SetRequirement(int32_t value) override { requiredArmSlice = value; }
  int32_t Progress() const override { return countSliceArm; }
 private:
  std::optional<Gate> OpensGate() const override { return Gate::SliceArm; }
  int32_t requiredArmSlice = 0;
};

}  // namespace hm
