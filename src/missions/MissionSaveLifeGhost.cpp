/*
 * Completes once enough ghosts were let through; the reward stores the count, then zeroes it.
 */
#include "missions/MissionSaveLifeGhost.h"


namespace hm {

void MissionSaveLifeGhost::FixedUpdate() { TestCompletion(countSaveLifeGhost >= requiredSaveLiveGhost); }

Routine MissionSaveLifeGhost::TakeReward() { return StoreThenReset(countSaveLifeGhost); }

}  // namespace hm
