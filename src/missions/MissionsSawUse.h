#pragma once
#include "missions/Missions.h"

namespace hm {

/// A mission kind; while one is live in the scene the HUD counts the saws used.
class MissionsSawUse final : public ComponentOf<MissionsSawUse, Missions> {};

}  // namespace hm
