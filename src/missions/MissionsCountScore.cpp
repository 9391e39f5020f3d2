#include "missions/MissionsCountScore.h"

#include "round/Mode_1.h"

namespace hm {

void MissionsCountScore::FixedUpdate() { TestCompletion(Mode_1::score >= requiredScore); }

}  // namespace hm
