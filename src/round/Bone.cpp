/*
 * Holds the picture, then takes 100 steps of 1/150 off its alpha, so 1.0 ends near 0.33. Steps are
 * counted in frames, so the frame rate sets the fade's length.
 */
#include "round/Bone.h"

#include "platform/core/Object.h"
#include "platform/render/SpriteRenderer.h"

namespace hm {

void Bone::Start() { StartRoutine(Fade()); }

Routine Bone::Fade() {
  co_await WaitSeconds(kHold);
  co_await NextFrame();
  for (int i = 0; i < kFadeFrames; ++i) {
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->color.a -= kFadeStep;
    co_await NextFrame();
  }
}

}  // namespace hm
