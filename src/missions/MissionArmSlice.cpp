/*
 * Compares the arm count with its requirement each fixed step; rewards go through ResetAndReward.
 */
#include "missions/MissionArmSlice.h"


namespace hm {

void MissionArmSlice::FixedUpdate() { TestCompletion(countSliceArm >= requiredArmSlice); }

Routine MissionArmSlice::TakeReward() { return ResetAndReward(countSliceArm); }

}  // namespace hm
