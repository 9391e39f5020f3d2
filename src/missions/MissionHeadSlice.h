#pragma once
#include "missions/Missions.h"

namespace hm {

/// Cut heads off with any blade.
/// While one is live in the scene, the gameplay keeps its counter.
class MissionHeadSlice final : public ComponentOf<MissionHeadSlice, Missions> {
 public:
  void FixedUpdate() override;
  Routine TakeReward() override;
  const char* KindName() const override { return "MissionHeadSlice"; }
  int32_t Requirement() const override { return requiredHeadSlice; }
  void SetRequirement(int32_t value) override { requiredHeadSlice = value; }
  int32_t Progress() const override { return countSliceHead; }
 private:
  std::optional<Gate> OpensGate() const override { return Gate::SliceHead; }
  int32_t requiredHeadSlice = 0;
};

}  // namespace hm
