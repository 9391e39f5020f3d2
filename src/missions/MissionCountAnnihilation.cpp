#include "missions/MissionCountAnnihilation.h"

#include "platform/core/World.h"
#include "progression/SceneNames.h"

namespace hm {

void MissionCountAnnihilation::OnSceneLoaded(int sceneIndex) {
  Missions::OnSceneLoaded(sceneIndex);
  if (world().ActiveSceneName() == kPlaySceneName) countAnnihilation = requiredAnnihilation + Missions::countAnnihilation;
}

void MissionCountAnnihilation::FixedUpdate() { TestCompletion(Missions::countAnnihilation >= countAnnihilation); }

int32_t MissionCountAnnihilation::Progress() const {
  // This game's kills: the threshold was set when the play scene loaded.
  return InPlay() ? requiredAnnihilation - (countAnnihilation - Missions::countAnnihilation) : 0;
}

}  // namespace hm
