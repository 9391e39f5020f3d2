#include "missions/MissionBlueSlice.h"

#include "progression/Game.h"
#include "progression/Saves.h"

namespace hm {

void MissionBlueSlice::FixedUpdate() { TestCompletion(countBlueSlice >= requiredBlueSlice); }

Routine MissionBlueSlice::TakeReward() {
  Saves::SaveStat("countBlueSlice", countBlueSlice);
  return DefaultReward();
}

}  // namespace hm
