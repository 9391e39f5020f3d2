#pragma once
#include "missions/Missions.h"

namespace hm {

/// Outlive blue or rain stickmen.
/// While one is live in the scene, the gameplay keeps its counter.
class MissionCountOutlast final : public ComponentOf<MissionCountOutlast, Missions> {
 public:
  void FixedUpdate() override;
  Routine TakeReward() override;
  const char* KindName() const override { return "MissionCountOutlast"; }
  int32_t Requirement() const override { return requiredOutlastWave; }
  void SetRequirement(int32_t value) override { requiredOutlastWave = value; }
  int32_t Progress() const override { return countOutlastWave; }
 private:
  std::optional<Gate> OpensGate() const override { return Gate::OutlastWave; }
  int32_t requiredOutlastWave = 0;
};

}  // namespace hm
