/*
 * Tests each fixed step whether Game::lvl has reached requiredLevel.
 */
#include "missions/MisCountLevel.h"

#include "progression/Game.h"

namespace hm {

void MisCountLevel::FixedUpdate() { TestCompletion(Game::lvl >= requiredLevel); }

}  // namespace hm
