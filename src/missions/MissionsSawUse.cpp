/*
 * Compares the shared saw counter with the requirement; the reward starts it over.
 */
#include "missions/MissionsSawUse.h"


namespace hm {

void MissionsSawUse::FixedUpdate() { TestCompletion(countSawUse >= requiredSawUse); }

Routine MissionsSawUse::TakeReward() { return ResetAndReward(countSawUse); }

}  // namespace hm
