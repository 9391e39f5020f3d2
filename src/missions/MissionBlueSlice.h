#pragma once
#include "missions/Missions.h"

namespace hm {

/// A mission kind; while one is live in the scene its counter is kept.
class MissionBlueSlice final : public ComponentOf<MissionBlueSlice, Missions> {};

}  // namespace hm
