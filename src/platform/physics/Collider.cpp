/*
 * Registers a collider with its PhysicsWorld while enabled and gathers the values its fixture
 * depends on.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Object.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace hm {

void Collider::OnEnable() { PhysicsWorld::Of(world()).AttachCollider(*this); }

void Collider::OnDisable() {
  if (rt_->physics) rt_->physics->DetachCollider(*this);
}

Object* Collider::AttachedObject() const { return &object(); }

RigidBody* Collider::AttachedRigidbody() const {
  // Once attached, the body's own record decides; before that the component is looked up.
  if (rt_->body) return rt_->body->rigidBody;
  return GetComponent<RigidBody>();
}

// Built compares member by member, so a difference from the stored one shows that something
// changed.
Collider::Built Collider::Wanted(Vec2 scale) const {
  return {scale, offset, ShapeParams(), density, friction, bounciness, isTrigger};
}

}  // namespace hm
