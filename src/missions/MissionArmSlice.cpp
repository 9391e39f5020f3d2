#include "missions/MissionArmSlice.h"

#include "progression/Game.h"
#include "progression/Saves.h"

namespace hm {

void MissionArmSlice::FixedUpdate() { TestCompletion(countSliceArm >= requiredArmSlice); }

Routine MissionArmSlice::TakeReward() {
  PlaceAndPay();
  ++Game::countCompleteMissions;
  Saves::SaveCompleteMissions();
  countSliceArm = 0;
  Saves::SaveStat("countSliceArm", countSliceArm);
  Saves::SaveCoins();
  co_await ShowThenVanish();
}

}  // namespace hm
