/*
 * Completes at the required count of spared stickmen, stored before its reset.
 */
#include "missions/MissionSaveLive.h"


namespace hm {

void MissionSaveLive::FixedUpdate() { TestCompletion(countSaveLive >= requiredSaveLive); }

Routine MissionSaveLive::TakeReward() { return StoreThenReset(countSaveLive); }

}  // namespace hm
