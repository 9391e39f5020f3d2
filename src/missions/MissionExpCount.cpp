#include "missions/MissionExpCount.h"

#include "round/Mode_1.h"
#include "progression/Game.h"

namespace hm {

void MissionExpCount::FixedUpdate() { TestCompletion(static_cast<int64_t>(Game::exp) + Mode_1::score >= requiredExp); }

}  // namespace hm
