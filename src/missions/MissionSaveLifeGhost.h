#pragma once
#include "missions/Missions.h"

namespace hm {

/// A mission kind; while one is live in the scene its counter is kept.
class MissionSaveLifeGhost final : public ComponentOf<MissionSaveLifeGhost, Missions> {};

}  // namespace hm
