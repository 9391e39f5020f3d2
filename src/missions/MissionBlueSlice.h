#pragma once
#include "missions/Missions.h"

namespace hm {

/// Cut blue stickmen; the count runs over the whole career.
/// While one is live in the scene, the gameplay keeps its counter.
class MissionBlueSlice final : public ComponentOf<MissionBlueSlice, Missions> {
 public:
  void FixedUpdate() override;
  Routine TakeReward() override;
  const char* KindName() const override { return "MissionBlueSlice"; }
  int32_t Requirement() const override { return requiredBlueSlice; }
  void SetRequirement(int32_t value) override { requiredBlueSlice = value; }
  int32_t Progress() const override { return countBlueSlice; }
 private:
  std::optional<Gate> OpensGate() const override { return Gate::BlueSlice; }
  int32_t requiredBlueSlice = 0;
};

}  // namespace hm
