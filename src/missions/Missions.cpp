#include "missions/Missions.h"

#include "platform/core/World.h"

namespace hm {

int32_t Missions::countAnnihilation = 0;
int32_t Missions::countAllAnnihilation = 0;
int32_t Missions::countSaveLive = 0;
int32_t Missions::countSaveLifeGhost = 0;
int32_t Missions::countSliceHead = 0;
int32_t Missions::countSliceHeadOfBlade_1 = 0;
int32_t Missions::countSliceHeadOfBlade_3 = 0;
int32_t Missions::countSliceArm = 0;
int32_t Missions::countBlueSlice = 0;
int32_t Missions::countOutlastWave = 0;
int32_t Missions::countMode_1 = 0;
int32_t Missions::countSawUse = 0;

const std::array<Missions::Counter, 12>& Missions::Counters() {
  static const std::array<Counter, 12> counters{{
      {"countAnnihilation", &countAnnihilation},
      {"countAllAnnihilation", &countAllAnnihilation},
      {"countSaveLive", &countSaveLive},
      {"countSaveLifeGhost", &countSaveLifeGhost},
      {"countSliceHead", &countSliceHead},
      {"countSliceHeadOfBlade_1", &countSliceHeadOfBlade_1},
      {"countSliceHeadOfBlade_3", &countSliceHeadOfBlade_3},
      {"countSliceArm", &countSliceArm},
      {"countBlueSlice", &countBlueSlice},
      {"countOutlastWave", &countOutlastWave},
      {"countMode_1", &countMode_1},
      {"countSawUse", &countSawUse},
  }};
  return counters;
}

namespace {

// Defined here, beside the counters, so that any use of them links this in.
const bool registered = [] {
  World::AddStaticReset([] {
    for (const auto& counter : Missions::Counters()) *counter.value = 0;
  });
  return true;
}();

}  // namespace
}  // namespace hm
