/*
 * Handles a single hit in fixed order, detachment first, effects last; i must index hit.
 */
#include "stickman/Blade_3.h"

namespace hm {

void Blade_3::Blade1(const std::vector<RaycastHit>& hit, int32_t i) {
  const RaycastHit& h = hit[static_cast<size_t>(i)];
  DetachStep(h);
  CountAndMark(*h.object, cutsPerStickman);
  PlacePusher(h);
  EffectsAt(h);
}

}  // namespace hm
