#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hm {

/// One of the play scene's seven wave spawners. It registers itself when the
/// scene loads and then waits switched off; a blue wave switches it on (which
/// launches one stickman) and asks it for a second launch.
class SpawnerWave final : public ComponentOf<SpawnerWave> {
 public:
  /// The play scene holds this many; the registration trims the list by it.
  static constexpr size_t kWaveSpawners = 7;

  Handle<Object> stickman;  ///< what this wave spawner launches
  bool firstRun = true;     ///< true until registered; activation launches nothing meanwhile

  /// The registered wave spawners' objects, in registration order. Outlives
  /// scenes: a new game's first registration drops the previous game's seven.
  static std::vector<Handle<Object>> spawners;

  /// Launches one stickman here, turned by a multiple of 20 degrees.
  void Spawn();

  /// The generator a wave routine shuffles with: seeded from the clock, or,
  /// once a run has fixed its seed, from that seed and the count made so far,
  /// so that a seeded run repeats exactly.
  static std::mt19937 MakeWaveRandom();
  /// The run's seed for the wave generators, when the run fixed one; none seeds from the clock.
  static std::optional<uint64_t> runSeed;
  /// Wave generators made from runSeed so far; each gets a seed of its own.
  static uint64_t generatorsMade;
  /// Stickmen launched by wave spawners in this run, for the state account.
  static int32_t launches;
  /// Wave routines alive now.
  static int32_t wavesRunning;

  void OnEnable() override;
  void Start() override;

 private:
  Routine Register();
};

}  // namespace hm
