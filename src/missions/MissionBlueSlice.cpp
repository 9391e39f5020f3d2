/*
 * Compares the blue count each fixed step; Reward receives the counter's address, not
 * ResetAndReward.
 */
#include "missions/MissionBlueSlice.h"


namespace hm {

void MissionBlueSlice::FixedUpdate() { TestCompletion(countBlueSlice >= requiredBlueSlice); }

Routine MissionBlueSlice::TakeReward() { return Reward(&countBlueSlice); }

}  // namespace hm
