/*
 * Both conditions must hold in the same fixed step, so a full count has to wait until blade 0 is
 * selected.
 */
#include "missions/MisHeadSliceOfBlade_1.h"

#include "progression/Game.h"

namespace hm {

void MisHeadSliceOfBlade_1::FixedUpdate() { TestCompletion(Game::usedBlade == 0 && countSliceHeadOfBlade_1 >= requiredHeadSlice); }

Routine MisHeadSliceOfBlade_1::TakeReward() { return ResetAndReward(countSliceHeadOfBlade_1); }

}  // namespace hm
