#pragma once
#include "missions/Missions.h"

namespace hm {

/// A mission kind; while one is live in the scene its counter is kept.
class MisHeadSliceOfBlade_3 final : public ComponentOf<MisHeadSliceOfBlade_3, Missions> {};

}  // namespace hm
