/*
 * Measures the push in frames and the lingering in scaled seconds, so slowed time stretches only
 * the second part.
 */
#include "round/Pusher.h"

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/physics/PushField.h"

namespace hm {

void Pusher::Start() { StartRoutine(Push()); }

Routine Pusher::Push() {
  for (int f = 0; f < kPushFrames; ++f) co_await NextFrame();
  if (auto* field = GetComponent<PushField>()) world().Destroy(field);
  co_await WaitSeconds(kLinger);
  world().Destroy(&object());
}

}  // namespace hm
