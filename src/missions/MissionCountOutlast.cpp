#include "missions/MissionCountOutlast.h"

#include "progression/Game.h"
#include "progression/Saves.h"

namespace hm {

void MissionCountOutlast::FixedUpdate() { TestCompletion(countOutlastWave >= requiredOutlastWave); }

Routine MissionCountOutlast::TakeReward() {
  countOutlastWave = 0;
  Saves::SaveStat("countOutlastWave", countOutlastWave);
  return DefaultReward();
}

}  // namespace hm
