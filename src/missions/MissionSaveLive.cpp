#include "missions/MissionSaveLive.h"

#include "progression/Game.h"
#include "progression/Saves.h"

namespace hm {

void MissionSaveLive::FixedUpdate() { TestCompletion(countSaveLive >= requiredSaveLive); }

Routine MissionSaveLive::TakeReward() {
  PlaceAndPay();
  ++Game::countCompleteMissions;
  Saves::SaveCompleteMissions();
  Saves::SaveCoins();
  countSaveLive = 0;
  // Stored as 0 at once: a player who leaves before the game ends must not keep the spent count.
  Saves::SaveStat("countSaveLive", countSaveLive);
  co_await ShowThenVanish();
}

}  // namespace hm
