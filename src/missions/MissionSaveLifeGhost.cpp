#include "missions/MissionSaveLifeGhost.h"

#include "progression/Game.h"
#include "progression/Saves.h"

namespace hm {

void MissionSaveLifeGhost::FixedUpdate() { TestCompletion(countSaveLifeGhost >= requiredSaveLiveGhost); }

Routine MissionSaveLifeGhost::TakeReward() {
  PlaceAndPay();
  ++Game::countCompleteMissions;
  Saves::SaveCompleteMissions();
  Saves::SaveCoins();
  countSaveLifeGhost = 0;
  // Stored as 0 at once: a player who leaves before the game ends must not keep the spent count.
  Saves::SaveStat("countSaveLifeGhost", countSaveLifeGhost);
  co_await ShowThenVanish();
}

}  // namespace hm
