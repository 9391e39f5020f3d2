/*
 * Waits out a fixed lifetime in a routine, then destroys its own object.
 */
#include "round/Blood.h"

#include "platform/core/World.h"

namespace hm {

void Blood::Start() { StartRoutine(Life()); }

Routine Blood::Life() {
  co_await WaitSeconds(kLifetime);
  world().Destroy(&object());
}

}  // namespace hm
