/*
 * A wave spawner enters itself in a list that outlives scenes, then switches its object off a
 * frame later. From then on each activation launches one stickman through OnEnable, and a direct
 * call to Spawn launches another. MakeWaveRandom stands apart from this and only hands out
 * generators.
 */
#include "round/SpawnerWave.h"

#include <chrono>

#include "platform/core/StartValues.h"
#include "platform/core/World.h"

namespace hm {

std::vector<Handle<Object>> SpawnerWave::spawners;
std::optional<uint64_t> SpawnerWave::runSeed;
uint64_t SpawnerWave::generatorsMade = 0;
int32_t SpawnerWave::launches = 0;
int32_t SpawnerWave::wavesRunning = 0;

namespace {

constexpr int kRotationSteps = 18;  ///< a launch turns by 20 degrees times a draw in 0..17
constexpr float kRotationStep = 20.0f;

const bool registered = ResetToStartValues(SpawnerWave::spawners, SpawnerWave::runSeed, SpawnerWave::generatorsMade,
                                           SpawnerWave::launches, SpawnerWave::wavesRunning);

}  // namespace

std::mt19937 SpawnerWave::MakeWaveRandom() {
  if (!runSeed) return std::mt19937(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  // The running count gives each generator its own sequence, while the same seed and count always
  // give the same one.
  std::seed_seq seq{static_cast<uint32_t>(*runSeed), static_cast<uint32_t>(*runSeed >> 32),
                    static_cast<uint32_t>(generatorsMade++)};
  return std::mt19937(seq);
}

void SpawnerWave::OnEnable() {
  if (!firstRun) Spawn();
}

void SpawnerWave::Start() { StartRoutine(Register()); }

Routine SpawnerWave::Register() {
  firstRun = false;
  // With 7 handles listed, the next registration drops those 7 oldest first and leaves only its
  // own.
  if (spawners.size() >= kWaveSpawners)
    for (size_t i = 0; i < kWaveSpawners; ++i) spawners.erase(spawners.begin());
  spawners.push_back(object().GetHandle());
  co_await NextFrame();
  object().SetActive(false);
}

void SpawnerWave::Spawn() {
  World& w = world();
  const float degrees = kRotationStep * static_cast<float>(w.random.Range(0, kRotationSteps));
  if (Object* t = stickman.Get()) {
    w.Instantiate(*t, object().Position(), degrees);
    ++launches;
  }
}

}  // namespace hm
