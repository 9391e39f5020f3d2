/*
 * Each activation plays the warning once: it takes its place in the notice lane, pops and wobbles
 * in size, fades out and switches its object off. Swings and fade advance by frames, the holds
 * between them by seconds.
 */
#include "round/TxtWarningWave.h"

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/ui/NoticeLane.h"
#include "platform/ui/Text.h"

namespace hm {

void TxtWarningWave::OnEnable() {
  if (NoticeLane* lanes = NoticeLane::Find(world())) lanes->Take(object(), kLane, kLargestScale);
  SetAlpha(1);
  StartRoutine(Animate());
}

void TxtWarningWave::SetScale(float s) { object().SetLocalScale({s, s}); }

void TxtWarningWave::SetAlpha(float a) {
  if (auto* text = GetComponent<Text>()) {
    Color c = kColour;
    c.a = a;
    text->color = c;
  }
}

Routine TxtWarningWave::Animate() {
  float scale = 0.8f;
  SetScale(scale);
  // A pop, then two ever smaller wobbles: 1.3, 0.9, 1.14, 0.99.
  struct Swing { int steps; float delta; };
  const Swing swings[] = {{10, 0.05f}, {8, -0.05f}, {12, 0.02f}, {15, -0.01f}};
  for (size_t s = 0; s < 4; ++s) {
    for (int i = 0; i < swings[s].steps; ++i) {
      scale += swings[s].delta;
      SetScale(scale);
      co_await NextFrame();
    }
    // Only the pop is held at its peak; the wobbles follow one another directly.
    if (s == 0) co_await WaitSeconds(0.1f);
  }
  co_await WaitSeconds(0.5f);
  co_await NextFrame();
  // The fade takes 34 frames, with alpha running from 1 down to about 0.01.
  for (float f = 1; f > 0; f -= 0.03f) {
    SetAlpha(f);
    co_await NextFrame();
  }
  SetAlpha(1);
  object().SetActive(false);
}

}  // namespace hm
