/*
 * Completes when the shared counter reaches the requirement; the reward resets it.
 */
#include "missions/MissionSaveLive.h"


namespace hm {

void MissionSaveLive::FixedUpdate() { TestCompletion(countSaveLive >= requiredSaveLive); }

Routine MissionSaveLive::TakeReward() { return ResetAndReward(countSaveLive); }

}  // namespace hm
