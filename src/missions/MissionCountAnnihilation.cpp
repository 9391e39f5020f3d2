#include "missions/MissionCountAnnihilation.h"

#include "platform/core/World.h"
#include "progression/SceneNames.h"

namespace hm {

void MissionCountAnnihilation::OnSceneLoaded(int sceneIndex) {
  Missions::OnSceneLoaded(sceneIndex);
  if (world().ActiveSceneName() == kPlaySceneName) countAnnihilation = requiredAnnihilation + Missions::countAnnihilation;
}

void MissionCountAnnihilation::FixedUpdate() { TestCompletion(Missions::countAnnihilation >= countAnnihilation); }

}  // namespace hm
