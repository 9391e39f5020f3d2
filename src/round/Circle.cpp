/*
 * Destroys its own object one scaled second after Start, through a routine.
 */
#include "round/Circle.h"

#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace hm {

void Circle::Start() { StartRoutine(Expire()); }

Routine Circle::Expire() {
  co_await WaitSeconds(kLifetime);
  world().Destroy(&object());
}

}  // namespace hm
