#include "round/RoundListener.h"

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace hm {

RoundListener* RoundListener::Find(World& world) { return world.FindObjectOfType<RoundListener>(); }

Handle<RoundListener> RoundListener::Keep(World& world) {
  RoundListener* listener = Find(world);
  auto* component = dynamic_cast<Component*>(listener);
  if (!component) return {};
  // Shares the component's life, so the handle goes with it.
  return Handle<RoundListener>(std::shared_ptr<RoundListener>(component->shared_from_this(), listener));
}

}  // namespace hm
