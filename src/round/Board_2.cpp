/*
 * Pays a fixed coin bonus, with a notice where one can be shown.
 */
#include "round/Board_2.h"

#include "platform/core/World.h"
#include "progression/Game.h"
#include "round/RoundListener.h"

namespace hm {

void Board_2::Start() { DressBackdrop(SpriteDrawMode::Sliced); }

// The coins come first, so a missing listener, parent or notice costs only the display.
bool Board_2::PayGameOverBonus() {
  Game::AddCoins(kBonusCoins);
  RoundListener* listener = RoundListener::Find(world());
  Object* parent = listener ? listener->NoticeParent() : nullptr;
  if (Object* notice = boardBonus.Get(); notice && parent) world().Instantiate(*notice, parent);
  ++paidCount;
  return true;
}

}  // namespace hm
