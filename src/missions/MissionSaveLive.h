#pragma once
#include "missions/Missions.h"

namespace hm {

/// Let stickmen through uncut.
/// While one is live in the scene, the gameplay keeps its counter.
class MissionSaveLive final : public ComponentOf<MissionSaveLive, Missions> {
 public:
  void FixedUpdate() override;
  Routine TakeReward() override;
  const char* KindName() const override { return "MissionSaveLive"; }
  int32_t Requirement() const override { return requiredSaveLive; }
  void SetRequirement(int32_t value) override { requiredSaveLive = value; }
  int32_t Progress() const override { return countSaveLive; }
 private:
  std::optional<Gate> OpensGate() const override { return Gate::SaveLive; }
  int32_t requiredSaveLive = 0;
};

}  // namespace hm
