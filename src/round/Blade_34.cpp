/*
 * Detaches, marks and tints the hit part, then places the pusher and effects.
 */
#include "round/Blade_34.h"

namespace hm {

void Blade_34::Blade1(const std::vector<RaycastHit>& hit, int32_t i) {
  const RaycastHit& h = hit[static_cast<size_t>(i)];
  DetachStep(h);
  MarkPart(*h.object);
  Tint(h);
  PlacePusher(h);
  EffectsAt(h);
}

}  // namespace hm
