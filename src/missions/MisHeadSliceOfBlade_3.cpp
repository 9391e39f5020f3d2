/*
 * The count alone is not enough: blade 2 must be selected in the fixed step that tests it.
 */
#include "missions/MisHeadSliceOfBlade_3.h"

#include "progression/Game.h"

namespace hm {

void MisHeadSliceOfBlade_3::FixedUpdate() { TestCompletion(Game::usedBlade == 2 && countSliceHeadOfBlade_3 >= requiredHeadSlice); }

Routine MisHeadSliceOfBlade_3::TakeReward() { return ResetAndReward(countSliceHeadOfBlade_3); }

}  // namespace hm
