/*
 * Holds the smear, then lowers its alpha linearly over scaled time and destroys the object.
 */
#include "round/BloodSlice.h"

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

namespace hm {

void BloodSlice::Start() { StartRoutine(Fade()); }

Routine BloodSlice::Fade() {
  co_await WaitSeconds(holdSeconds);
  const auto* first = GetComponent<SpriteRenderer>();
  // The fade starts from the sprite's own alpha: 0.8 becomes 0.4 halfway through.
  const float alpha = first ? first->color.a : 1.0f;
  const double fadeStart = world().time.time;
  for (;;) {
    // A fade time of zero or less ends the loop at once and avoids the division.
    const float t = fadeSeconds > 0
        ? static_cast<float>(world().time.time - fadeStart) / fadeSeconds : 1.0f;
    if (t >= 1.0f) break;
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->color.a = alpha * (1.0f - t);
    co_await NextFrame();
  }
  world().Destroy(&object());
}

}  // namespace hm
