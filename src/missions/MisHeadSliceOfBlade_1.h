#pragma once
#include "missions/Missions.h"

namespace hm {

/// A mission kind; while one is live in the scene its counter is kept.
class MisHeadSliceOfBlade_1 final : public ComponentOf<MisHeadSliceOfBlade_1, Missions> {};

}  // namespace hm
