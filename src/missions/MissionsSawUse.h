#pragma once
#include "missions/Missions.h"

namespace hm {

/// Use the circular saw.
/// While one is live in the scene, the gameplay keeps its counter.
class MissionsSawUse final : public ComponentOf<MissionsSawUse, Missions> {
 public:
  void FixedUpdate() override;
  Routine TakeReward() override;
  const char* KindName() const override { return "MissionsSawUse"; }
  int32_t Requirement() const override { return requiredSawUse; }
  void SetRequirement(int32_t value) override { requiredSawUse = value; }
  int32_t Progress() const override { return countSawUse; }
 private:
  std::optional<Gate> OpensGate() const override { return Gate::SawUse; }
  int32_t requiredSawUse = 0;
};

}  // namespace hm
