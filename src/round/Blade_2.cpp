/*
 * Handles one ray hit by cutting through Blade1 first, then applies damage twice to the same part
 * before the hit hook and the sliced mark.
 */
#include "round/Blade_2.h"

#include "round/StickPart.h"

namespace hm {

void Blade_2::Blade1(const std::vector<RaycastHit>& hit, int32_t i) {
  const RaycastHit& h = hit[static_cast<size_t>(i)];
  DetachStep(h);
  MarkStickman(*h.object);
  PlacePusher(h);
  PlaceBloodSlice(h);
  if (auto* sp = h.object->GetComponent<StickPart>()) sp->Slice();
  EffectsAt(h);
}

void Blade_2::PerHit(const std::vector<RaycastHit>& hit, int32_t i) {
  Blade1(hit, i);
  Object& part = *hit[static_cast<size_t>(i)].object;
  Damage(part);
  Damage(part);
  OnHit(part);
  SetSliced(part);
}

}  // namespace hm
