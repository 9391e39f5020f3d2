/*
 * Places and fades a widget from its age in scaled time, then destroys it; Start has to note the
 * resting position first, because Update measures the rise from there.
 */
#include "screens/RisingNotice.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace hm {

void RisingNotice::Start() {
  if (auto* rt = GetComponent<RectTransform>()) start = rt->anchoredPosition;
}

void RisingNotice::Update() {
  age += world().time.deltaTime;
  if (age >= lifetime) {
    world().Destroy(&object());
    return;
  }
  if (auto* rt = GetComponent<RectTransform>()) rt->anchoredPosition = start + Vec2{0, rise * age};
  const float fadeStart = lifetime * fadeFrom;
  // With the default values fading starts at 0.99 s, so at an age of 1.395 s half of the remaining
  // 0.81 s has passed and alpha is 0.5.
  const float alpha = age <= fadeStart ? 1 : std::clamp(1 - (age - fadeStart) / (lifetime - fadeStart), 0.0f, 1.0f);
  object().ForEachComponentInChildren<Graphic>([alpha](Graphic* g) { g->color.a = alpha; });
}

}  // namespace hm
