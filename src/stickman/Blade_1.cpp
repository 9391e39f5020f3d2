/*
 * Takes one hit from detaching through counting to effects; i must lie inside hit.
 */
#include "stickman/Blade_1.h"

namespace hm {

void Blade_1::Blade1(const std::vector<RaycastHit>& hit, int32_t i) {
  const RaycastHit& h = hit[static_cast<size_t>(i)];
  DetachStep(h);
  CountAndMark(*h.object, cutsPerStickman);
  PlacePusher(h);
  EffectsAt(h);
}

}  // namespace hm
