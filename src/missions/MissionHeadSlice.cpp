#include "missions/MissionHeadSlice.h"

#include "progression/Game.h"
#include "progression/Saves.h"

namespace hm {

void MissionHeadSlice::FixedUpdate() { TestCompletion(countSliceHead >= requiredHeadSlice); }

Routine MissionHeadSlice::TakeReward() {
  PlaceAndPay();
  ++Game::countCompleteMissions;
  Saves::SaveCompleteMissions();
  Saves::SaveCoins();
  countSliceHead = 0;
  Saves::SaveStat("countSliceHead", countSliceHead);
  co_await ShowThenVanish();
}

}  // namespace hm
