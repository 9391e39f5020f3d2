/*
 * Passes each ray hit to CountedCut with a limit of three cuts.
 */
#include "round/Blade_3.h"

namespace hm {

void Blade_3::Blade1(const std::vector<RaycastHit>& hit, int32_t i) {
  CountedCut(hit[static_cast<size_t>(i)], kCutsPerStickman);
}

}  // namespace hm
