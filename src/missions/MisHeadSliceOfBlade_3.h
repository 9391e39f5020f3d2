#pragma once
#include "missions/Missions.h"

namespace hm {

/// Cut heads off with the Slicer (blade 2) selected.
/// While one is live in the scene, the gameplay keeps its counter.
class MisHeadSliceOfBlade_3 final : public ComponentOf<MisHeadSliceOfBlade_3, Missions> {
 public:
  void FixedUpdate() override;
  Routine TakeReward() override;
  const char* KindName() const override { return "MisHeadSliceOfBlade_3"; }
  int32_t Requirement() const override { return requiredHeadSlice; }
  void SetRequirement(int32_t value) override { requiredHeadSlice = value; }
  int32_t Progress() const override { return countSliceHeadOfBlade_3; }
 private:
  std::optional<Gate> OpensGate() const override { return Gate::SliceHead; }
  int32_t requiredHeadSlice = 0;
};

}  // namespace hm
