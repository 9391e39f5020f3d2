/*
 * Tests the shared head counter each physics step; the reward clears it.
 */
#include "missions/MissionHeadSlice.h"


namespace hm {

void MissionHeadSlice::FixedUpdate() { TestCompletion(countSliceHead >= requiredHeadSlice); }

Routine MissionHeadSlice::TakeReward() { return ResetAndReward(countSliceHead); }

}  // namespace hm
