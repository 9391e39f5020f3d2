/*
 * Ties a collider's enabled state to PhysicsWorld and guards its settings. Setters only store a
 * value and mark it; no fixture is touched here, because PhysicsWorld rebuilds it during a sync.
 */
#include "platform/physics/Collider.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace hm {

void Collider::OnEnable() { PhysicsWorld::Of(world()).AttachCollider(*this); }

void Collider::OnDisable() {
  // The pointer is null if the collider was not attached or its physics world has already gone.
  if (rt_->physics) rt_->physics->DetachCollider(*this);
}

Object* Collider::AttachedObject() const { return &object(); }

RigidBody* Collider::AttachedRigidbody() const {
  // The body's record knows which RigidBody is in charge; the component lookup serves a collider
  // that has no record.
  if (rt_->body) return rt_->body->rigidBody;
  return GetComponent<RigidBody>();
}

void Collider::MarkChanged() {
  // Both flags matter: SyncBody skips the colliders of a body whose own flag is clear. Without a
  // body, AttachCollider raises both later.
  rt_->changed = true;
  if (rt_->body) rt_->body->settingsChanged = true;
}

void Collider::SetTrigger(bool trigger) {
  isTrigger_ = trigger;
  MarkChanged();
}

void Collider::SetDensity(float kgPerSquareMetre) {
  if (!(kgPerSquareMetre >= 0 && std::isfinite(kgPerSquareMetre))) {
    RefuseSetting(object(), "density", kgPerSquareMetre, "must be >= 0");
    return;
  }
  density_ = kgPerSquareMetre;
  MarkChanged();
}

void Collider::SetFriction(float friction) {
  if (!(friction >= 0 && std::isfinite(friction))) {
    RefuseSetting(object(), "friction", friction, "must be >= 0");
    return;
  }
  friction_ = friction;
  MarkChanged();
}

void Collider::SetBounciness(float bounciness) {
  // NaN fails both comparisons and infinity fails the second, so no isfinite is needed.
  if (!(bounciness >= 0 && bounciness <= 1)) {
    RefuseSetting(object(), "bounciness", bounciness, "must be 0 to 1");
    return;
  }
  bounciness_ = bounciness;
  MarkChanged();
}

void Collider::SetOffset(Vec2 offset) {
  if (!(std::isfinite(offset.x) && std::isfinite(offset.y))) {
    Warn("physics: offset on \"%s\" refused (not finite)", object().name.c_str());
    return;
  }
  offset_ = offset;
  MarkChanged();
}

}  // namespace hm
