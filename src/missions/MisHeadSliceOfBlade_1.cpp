#include "missions/MisHeadSliceOfBlade_1.h"

#include "progression/Game.h"
#include "progression/Saves.h"

namespace hm {

void MisHeadSliceOfBlade_1::FixedUpdate() { TestCompletion(Game::usedBlade == 0 && countSliceHeadOfBlade_1 >= requiredHeadSlice); }

Routine MisHeadSliceOfBlade_1::TakeReward() {
  PlaceAndPay();
  countSliceHeadOfBlade_1 = 0;
  ++Game::countCompleteMissions;
  Saves::SaveCompleteMissions();
  Saves::SaveStat("countSliceHeadOfBlade_1", countSliceHeadOfBlade_1);
  Saves::SaveCoins();
  co_await ShowThenVanish();
}

}  // namespace hm
