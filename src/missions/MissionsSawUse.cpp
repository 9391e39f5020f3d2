#include "missions/MissionsSawUse.h"

#include "progression/Game.h"
#include "progression/Saves.h"

namespace hm {

void MissionsSawUse::FixedUpdate() { TestCompletion(countSawUse >= requiredSawUse); }

Routine MissionsSawUse::TakeReward() {
  countSawUse = 0;
  Saves::SaveStat("countSawUse", countSawUse);
  return DefaultReward();
}

}  // namespace hm
