#pragma once
#include "missions/Missions.h"

namespace hm {

/// A mission kind; while one is live in the scene its counter is kept.
class MissionHeadSlice final : public ComponentOf<MissionHeadSlice, Missions> {};

}  // namespace hm
