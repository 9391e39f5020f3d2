/*
 * Runs a grow-and-fade on one widget: Play rewinds the age and shows it, Update turns the unscaled
 * time passed into a share from 0 to 1, and Apply derives scale and alpha from that share alone.
 */
#include "screens/PopFade.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/ui/Graphic.h"

namespace hm {

void PopFade::Play() {
  age = 0;
  playing = true;
  object().SetActive(true);
  Apply(0);
}

void PopFade::Update() {
  if (!playing) return;
  age += world().time.unscaledDeltaTime;
  if (age < seconds) {
    Apply(age / seconds);
    return;
  }
  playing = false;
  Apply(1);
  if (destroyAtEnd) world().Destroy(&object());
  else object().SetActive(false);
}

void PopFade::Apply(float done) {
  done = std::clamp(done, 0.0f, 1.0f);
  const float scale = 1 + (scaleTo - 1) * done;
  object().SetLocalScale(Vec2{scale, scale});
  // With fadeFrom 0.5, a share of 0.75 gives a fading of 0.5. A fadeFrom of 1 always takes the
  // first branch, which keeps the division from a zero divisor.
  const float fading = done <= fadeFrom ? 0 : (done - fadeFrom) / (1 - fadeFrom);
  const float alpha = alphaFrom * (1 - fading);
  object().ForEachComponentInChildren<Graphic>([alpha](Graphic* g) { g->color.a = alpha; });
}

}  // namespace hm
