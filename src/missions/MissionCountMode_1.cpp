/*
 * Judges a shared career counter against the requirement; paying the reward zeroes it.
 */
#include "missions/MissionCountMode_1.h"


namespace hm {

void MissionCountMode_1::FixedUpdate() { TestCompletion(countMode_1 >= requiredMode_1); }

Routine MissionCountMode_1::TakeReward() { return ResetAndReward(countMode_1); }

}  // namespace hm
