#include "screens/MngrCuttingBoards.h"

#include "progression/Game.h"
#include "progression/Saves.h"

namespace hm {

void MngrCuttingBoards::Awake() {
  Saves::LoadForBoardShop();
  // The level is shown and tested here; a shop opened before the menu has not loaded it yet.
  Saves::LoadLvl();
}

void MngrCuttingBoards::Start() {
  HandleBoards();
  ShowBanner();
}

ShopPanel::Career MngrCuttingBoards::Items() const {
  return {Game::boards.data(), Game::priceBoards.data(), Game::levelBoards.data(), &Game::usedBoard,
          Game::boards.size()};
}

void MngrCuttingBoards::SavePurchase() { Saves::SaveBoardPurchase(); }
void MngrCuttingBoards::SaveSelection() { Saves::SaveBoards(); }

}  // namespace hm
