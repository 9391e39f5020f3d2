#include "missions/MisHeadSliceOfBlade_3.h"

#include "progression/Game.h"
#include "progression/Saves.h"

namespace hm {

void MisHeadSliceOfBlade_3::FixedUpdate() { TestCompletion(Game::usedBlade == 2 && countSliceHeadOfBlade_3 >= requiredHeadSlice); }

Routine MisHeadSliceOfBlade_3::TakeReward() {
  PlaceAndPay();
  countSliceHeadOfBlade_3 = 0;
  ++Game::countCompleteMissions;
  Saves::SaveCompleteMissions();
  Saves::SaveStat("countSliceHeadOfBlade_3", countSliceHeadOfBlade_3);
  Saves::SaveCoins();
  co_await ShowThenVanish();
}

}  // namespace hm
