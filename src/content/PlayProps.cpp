#include "content/PlayProps.h"

#include <string>

#include "content/PlayField.h"
#include "platform/core/World.h"
#include "play/SpawnerWave.h"

namespace hm::content {

void BuildWaveSpawners(World& world, Object& stickman) {
  for (size_t i = 0; i < PlayField::kWaveSpawnerX.size(); ++i) {
    Object* o = world.CreateObject("SpawnerWave_" + std::to_string(i));
    o->SetPosition(Vec2{PlayField::kWaveSpawnerX[i], PlayField::kWaveSpawnerY});
    o->AddComponent<SpawnerWave>()->stickman = stickman.GetHandle();
  }
}

}  // namespace hm::content
