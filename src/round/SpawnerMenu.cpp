/*
 * Each menu spawner claims its start time from a shared counter, then launches a stickman and
 * waits a random whole number of seconds, each pass starting the next as a new routine.
 */
#include "round/SpawnerMenu.h"

#include "platform/core/StartValues.h"
#include "platform/core/World.h"

namespace hm {

int32_t SpawnerMenu::delay = -SpawnerMenu::kStagger;
int32_t SpawnerMenu::launches = 0;

namespace {

constexpr int kRotationSteps = 18;  ///< a launch turns by 20 degrees times a draw in 0..17
constexpr int32_t kRotationStep = 20;

const bool registered = ResetToStartValues(SpawnerMenu::delay, SpawnerMenu::launches);

}  // namespace

void SpawnerMenu::OnSceneLoaded(int) { delay = -kStagger; }

void SpawnerMenu::Start() { StartRoutine(Begin()); }

Routine SpawnerMenu::Begin() {
  // From its start value of -2 the counter gives the first spawner a wait of 0 s, the second 2 s
  // and the third 4 s.
  delay += kStagger;
  co_await WaitSeconds(static_cast<float>(delay));
  StartRoutine(Spawn());
}

Routine SpawnerMenu::Spawn() {
  World& w = world();
  degress = kRotationStep * w.random.Range(0, kRotationSteps);
  if (const Object* t = stickman.Get()) {
    w.Instantiate(*t, object().Position(), static_cast<float>(degress));
    ++launches;
  }
  co_await WaitSeconds(static_cast<float>(w.random.Range(kMinWait, kMaxWait + 1)));
  StartRoutine(Spawn());
}

}  // namespace hm
