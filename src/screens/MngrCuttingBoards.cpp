#include "screens/MngrCuttingBoards.h"

#include "progression/Game.h"
#include "progression/Saves.h"

namespace hm {

void MngrCuttingBoards::Awake() {
  Saves::LoadForBoardShop();
  // The level is shown and tested here: the one the game computes from the experience, never
  // a stored number that may disagree with it.
  Game::LoadLevel();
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
