/*
 * Passes a component's enabling and routine calls on to its World when it belongs to an object in
 * one.
 */
#include "platform/core/Component.h"

#include <cstdio>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/core/Log.h"

namespace hm {

World& Component::world() const { return *object_->world(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // For templates and objects with pendingActivation_ set only the flag changes; the world is not
  // asked to refresh the component.
  if (object_ && object_->world() && !object_->IsTemplate() && !object_->pendingActivation_)
    object_->world()->RefreshComponent(*this, object_->ActiveInHierarchy());
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && object_->ActiveInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
  // A refused routine gives id 0 and is destroyed along with the parameter.
  if (!object_ || !object_->world() || !IsActiveAndEnabled()) {
    Warn("engine: routine not started: \"%s\" is not active",
         object_ ? object_->name.c_str() : "?");
    return 0;
  }
  return object_->world()->StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  if (object_ && object_->world()) object_->world()->StopRoutine(id);
}

void Component::StopAllRoutines() {
  if (object_ && object_->world()) object_->world()->StopRoutinesOf(this);
}

}  // namespace hm
