/*
 * Answers each ray hit with a detach step, a tint and a pusher.
 */
#include "round/Blade_8.h"

namespace hm {

void Blade_8::Blade1(const std::vector<RaycastHit>& hit, int32_t i) {
  const RaycastHit& h = hit[static_cast<size_t>(i)];
  DetachStep(h);
  Tint(h);
  PlacePusher(h);
}

}  // namespace hm
