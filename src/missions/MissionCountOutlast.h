#pragma once
#include "missions/Missions.h"

namespace hm {

/// A mission kind; while one is live in the scene its counter is kept.
class MissionCountOutlast final : public ComponentOf<MissionCountOutlast, Missions> {};

}  // namespace hm
