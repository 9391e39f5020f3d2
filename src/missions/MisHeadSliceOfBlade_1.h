#pragma once
#include "missions/Missions.h"

namespace hm {

/// Cut heads off with the first blade (blade 0) selected.
/// While one is live in the scene, the gameplay keeps its counter.
class MisHeadSliceOfBlade_1 final : public ComponentOf<MisHeadSliceOfBlade_1, Missions> {
 public:
  void FixedUpdate() override;
  Routine TakeReward() override;
  const char* KindName() const override { return "MisHeadSliceOfBlade_1"; }
  int32_t Requirement() const override { return requiredHeadSlice; }
  void SetRequirement(int32_t value) override { requiredHeadSlice = value; }
  int32_t Progress() const override { return countSliceHeadOfBlade_1; }
 private:
  std::optional<Gate> OpensGate() const override { return Gate::SliceHead; }
  int32_t requiredHeadSlice = 0;
};

}  // namespace hm
