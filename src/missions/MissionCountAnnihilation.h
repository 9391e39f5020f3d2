#pragma once
#include "missions/Missions.h"

namespace hm {

/// Cut a number of stickmen in one game.
/// While one is live in the scene, the gameplay keeps its counter.
class MissionCountAnnihilation final : public ComponentOf<MissionCountAnnihilation, Missions> {
 public:
  /// In "Mode 1" the threshold starts from the kills made before this game.
  void OnSceneLoaded(int sceneIndex) override;
  void FixedUpdate() override;
  const char* KindName() const override { return "MissionCountAnnihilation"; }
  int32_t Requirement() const override { return requiredAnnihilation; }
  void SetRequirement(int32_t value) override { requiredAnnihilation = value; }
  int32_t Progress() const override;
 private:
  int32_t requiredAnnihilation = 0;
  /// The kill count at which this game's goal is met; set when the play scene loads.
  int32_t countAnnihilation = 0;
};

}  // namespace hm
