#include "missions/MissionsCountScore.h"

#include "round/Mode_1.h"

namespace hm {

void MissionsCountScore::FixedUpdate() { TestCompletion(Mode_1::score >= requiredScore); }

// A score is one game's: on the grid the count starts at 0.
int32_t MissionsCountScore::Progress() const { return InPlay() ? Mode_1::score : 0; }

}  // namespace hm
