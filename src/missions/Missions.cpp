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

namespace {

// Defined here, beside the counters, so that any use of them links this in.
const bool registered = [] {
  World::AddStaticReset([] {
    Missions::countAnnihilation = 0;
    Missions::countAllAnnihilation = 0;
    Missions::countSaveLive = 0;
    Missions::countSaveLifeGhost = 0;
    Missions::countSliceHead = 0;
    Missions::countSliceHeadOfBlade_1 = 0;
    Missions::countSliceHeadOfBlade_3 = 0;
    Missions::countSliceArm = 0;
    Missions::countBlueSlice = 0;
    Missions::countOutlastWave = 0;
    Missions::countMode_1 = 0;
    Missions::countSawUse = 0;
  });
  return true;
}();

}  // namespace
}  // namespace hm
