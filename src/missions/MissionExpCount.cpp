/*
 * Sums stored experience and the running game's score in 64 bits, clear of int32 overflow.
 */
#include "missions/MissionExpCount.h"

#include <algorithm>

#include "round/Mode_1.h"
#include "progression/Game.h"

namespace hm {

void MissionExpCount::FixedUpdate() { TestCompletion(static_cast<int64_t>(Game::exp) + Mode_1::score >= requiredExp); }

int32_t MissionExpCount::Progress() const {
  const int64_t total = static_cast<int64_t>(Game::exp) + (InPlay() ? Mode_1::score : 0);
  // The cap at requiredExp makes the narrowing cast fit.
  return static_cast<int32_t>(std::min<int64_t>(total, requiredExp));
}

}  // namespace hm
