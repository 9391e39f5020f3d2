/*
 * Keeps the mission counters as plain static numbers, with one table that ties each to its name
 * and to when it is kept. Both NameOf and the reset walk that table, so a counter left out of it
 * would have no name and would carry its value across resets.
 */
#include "progression/MissionCounters.h"

#include "platform/core/World.h"

namespace hm {

int32_t MissionCounters::countAnnihilation = 0;
int32_t MissionCounters::countAllAnnihilation = 0;
int32_t MissionCounters::countSaveLive = 0;
int32_t MissionCounters::countSaveLifeGhost = 0;
int32_t MissionCounters::countSliceHead = 0;
int32_t MissionCounters::countSliceHeadOfBlade_1 = 0;
int32_t MissionCounters::countSliceHeadOfBlade_3 = 0;
int32_t MissionCounters::countSliceArm = 0;
int32_t MissionCounters::countBlueSlice = 0;
int32_t MissionCounters::countOutlastWave = 0;
int32_t MissionCounters::countMode_1 = 0;
int32_t MissionCounters::countSawUse = 0;

// Built on first call, so other files' static initialisers can use it too. Entries point at the
// live counters: writing through value changes the counter itself. The size is part of the return
// type, so adding a counter means changing the 12 here and in the header.
const std::array<MissionCounters::Counter, 12>& MissionCounters::All() {
  using enum Kept;
  static const std::array<Counter, 12> counters{{
      {"countAnnihilation", &countAnnihilation, Never},
      {"countAllAnnihilation", &countAllAnnihilation, GameOver},
      {"countSaveLive", &countSaveLive, GameOver},
      {"countSliceHead", &countSliceHead, GameOver},
      {"countSliceHeadOfBlade_1", &countSliceHeadOfBlade_1, GameOver},
      {"countMode_1", &countMode_1, GameOver},
      {"countSliceArm", &countSliceArm, GameOver},
      {"countSawUse", &countSawUse, EachUse},
      {"countBlueSlice", &countBlueSlice, GameOver},
      {"countSaveLifeGhost", &countSaveLifeGhost, GameOver},
      {"countOutlastWave", &countOutlastWave, GameOver},
      {"countSliceHeadOfBlade_3", &countSliceHeadOfBlade_3, GameOver},
  }};
  return counters;
}

// Matches by address, not by number, so two counters that both hold 0 are still told apart. A
// pointer to anything else gives null, which callers must expect.
const char* MissionCounters::NameOf(const int32_t* value) {
  for (const Counter& counter : All())
    if (counter.value == value) return counter.name;
  return nullptr;
}

namespace {

// Defined here, beside the counters, so that any use of them links this in.
const bool registered = [] {
  World::AddStaticReset([] {
    for (const auto& counter : MissionCounters::All()) *counter.value = 0;
  });
  return true;
}();

}  // namespace

}  // namespace hm
