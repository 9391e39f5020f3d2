#pragma once
#include "missions/Missions.h"

namespace hm {

/// Let ghost stickmen through uncut.
/// While one is live in the scene, the gameplay keeps its counter.
class MissionSaveLifeGhost final : public ComponentOf<MissionSaveLifeGhost, Missions> {
 public:
  void FixedUpdate() override;
  Routine TakeReward() override;
  const char* KindName() const override { return "MissionSaveLifeGhost"; }
  int32_t Requirement() const override { return requiredSaveLiveGhost; }
  void SetRequirement(int32_t value) override { requiredSaveLiveGhost = value; }
  int32_t Progress() const override { return countSaveLifeGhost; }
 private:
  std::optional<Gate> OpensGate() const override { return Gate::SaveLifeGhost; }
  int32_t requiredSaveLiveGhost = 0;
};

}  // namespace hm
