/*
 * Registers the field with its world's physics while enabled; disabling creates no physics.
 */
#include "platform/physics/PushField.h"

#include "platform/physics/PhysicsWorld.h"

namespace hm {

void PushField::OnEnable() { PhysicsWorld::Of(world()).AddField(*this); }

void PushField::OnDisable() {
  if (rt_->physics) rt_->physics->RemoveField(*this);
}

}  // namespace hm
