/*
 * Feeds the ad service unscaled time, so its countdowns run while game time is stopped.
 */
#include "platform/ads/AdServiceHost.h"

#include "platform/ads/BuiltInAdService.h"
#include "platform/core/World.h"

namespace hm {

void AdServiceHost::Update() {
  if (std::shared_ptr<BuiltInAdService> s = service.lock()) s->Tick(world().time.unscaledDeltaTime);
}

}  // namespace hm
