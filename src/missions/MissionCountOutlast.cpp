/*
 * Completes once the shared wave counter reaches the requirement; the reward sets it to zero.
 */
#include "missions/MissionCountOutlast.h"


namespace hm {

void MissionCountOutlast::FixedUpdate() { TestCompletion(countOutlastWave >= requiredOutlastWave); }

Routine MissionCountOutlast::TakeReward() { return ResetAndReward(countOutlastWave); }

}  // namespace hm
