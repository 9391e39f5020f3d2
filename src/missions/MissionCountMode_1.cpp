#include "missions/MissionCountMode_1.h"

#include "progression/Game.h"
#include "progression/Saves.h"

namespace hm {

void MissionCountMode_1::FixedUpdate() { TestCompletion(countMode_1 >= requiredMode_1); }

Routine MissionCountMode_1::TakeReward() {
  countMode_1 = 0;
  Saves::SaveStat("countMode_1", countMode_1);
  return DefaultReward();
}

}  // namespace hm
