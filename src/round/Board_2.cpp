/*
 * Polls the shared game-over flag and answers it with one payment. Each check starts its
 * successor, and PayBonus clears the flag even when there is no HUD to carry the notice.
 */
#include "round/Board_2.h"

#include "platform/core/World.h"
#include "progression/Game.h"
#include "screens/UI.h"

namespace hm {

void Board_2::Start() {
  DressBackdrop(SpriteDrawMode::Sliced);
  ui = UI::inst;
  StartRoutine(CheckGame());
}

Routine Board_2::CheckGame() {
  if (UI::gameOver) PayBonus();
  co_await WaitSeconds(kCheckPeriod);
  StartRoutine(CheckGame());
}

void Board_2::PayBonus() {
  Game::AddCoins(kBonusCoins);
  UI* hud = ui.Get();
  if (Object* notice = boardBonus.Get(); notice && hud) world().Instantiate(*notice, &hud->object());
  UI::gameOver = false;
  ++paidCount;
}

}  // namespace hm
