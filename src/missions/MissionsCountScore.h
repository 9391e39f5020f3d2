#pragma once
#include "missions/Missions.h"

namespace hm {

/// Reach a score in one game.
/// While one is live in the scene, the gameplay keeps its counter.
class MissionsCountScore final : public ComponentOf<MissionsCountScore, Missions> {
 public:
  void FixedUpdate() override;
  const char* KindName() const override { return "MissionsCountScore"; }
  int32_t Requirement() const override { return requiredScore; }
  void SetRequirement(int32_t value) override { requiredScore = value; }
  int32_t Progress() const override;
 private:
  int32_t requiredScore = 0;
};

}  // namespace hm
