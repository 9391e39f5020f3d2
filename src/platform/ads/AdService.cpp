/*
 * Keeps the one active ad service in a function-local static; a static reset empties it, and the
 * next Active call then makes a fresh built-in service.
 */
#include "platform/ads/AdService.h"

#include "platform/ads/BuiltInAdService.h"
#include "platform/core/World.h"

namespace hm {

namespace {

std::shared_ptr<AdService>& Slot() {
  static std::shared_ptr<AdService> active;
  return active;
}

const bool registered = [] {
  World::AddStaticReset([] { Slot().reset(); });
  return true;
}();

}  // namespace

AdService& AdService::Active() {
  std::shared_ptr<AdService>& slot = Slot();
  if (!slot) slot = std::make_shared<BuiltInAdService>();
  return *slot;
}

void AdService::Install(std::shared_ptr<AdService> service) { Slot() = std::move(service); }

}  // namespace hm
