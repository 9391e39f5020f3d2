/*
 * Joins two RigidBodies with a Box2D revolute joint and keeps its angle limits equal to the public
 * fields. Enabling only registers the hinge; PhysicsWorld::Sync then calls Refresh, which tries
 * Connect until a joint exists and afterwards only compares limits.
 */
#include "platform/physics/HingeJoint.h"

#include <box2d/box2d.h>

#include <cstdio>

#include "platform/core/Object.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/core/Log.h"

namespace hm {

void HingeJoint::OnEnable() { PhysicsWorld::Of(world()).AddJoint(*this); }

void HingeJoint::OnDisable() {
  if (rt_->physics) rt_->physics->RemoveJoint(*this);
}

void HingeJoint::Refresh() {
  if (rt_->joint) ApplyLimits();
  else Connect();
}

void HingeJoint::Connect() {
  RigidBody* own = GetComponent<RigidBody>();
  RigidBody* other = connectedBody.Get();
  if (!own || !other || other->IsDestroyed()) return;
  b2Body* a = own->Box2DBody();
  b2Body* b = other->Box2DBody();
  if (!a || !b) return;  // tried again at the next step
  if (a == b) {
    if (!rt_->warned)
      Warn("physics: hinge on \"%s\" is connected to its own body", object().name.c_str());
    rt_->warned = true;
    return;
  }
  Vec2 s = object().LossyScale();
  b2RevoluteJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  // Box2D bodies carry no scale, so the anchor is scaled here.
  def.localAnchorA = {anchor.x * s.x, anchor.y * s.y};
  Vec2 so = other->object().LossyScale();
  if (autoConfigureConnectedAnchor) {
    def.localAnchorB = b->GetLocalPoint(a->GetWorldPoint(def.localAnchorA));
    // Stored back in unscaled units: 3 m at scale 2 becomes 1.5. A zero scale gives 0 instead of a
    // division by zero.
    connectedAnchor = {so.x != 0 ? def.localAnchorB.x / so.x : 0, so.y != 0 ? def.localAnchorB.y / so.y : 0};
  } else {
    def.localAnchorB = {connectedAnchor.x * so.x, connectedAnchor.y * so.y};
  }
  // Makes the current pose angle zero: bodies at 10 and 40 degrees start with a joint angle of 0,
  // and limits count from there.
  def.referenceAngle = b->GetAngle() - a->GetAngle();
  def.collideConnected = enableCollision;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  rt_->joint = rt_->physics->Box2D().CreateJoint(&def);
  // A new joint has no limit, so old state must not let ApplyLimits return early.
  rt_->limitsOn = false;
  ApplyLimits();
}

void HingeJoint::ApplyLimits() {
  if (rt_->limitsOn == useLimits && rt_->lower == lowerAngle && rt_->upper == upperAngle) return;
  auto* joint = static_cast<b2RevoluteJoint*>(rt_->joint);
  // Remembered before the check, so a bad pair is logged once and not at every sync.
  rt_->limitsOn = useLimits;
  rt_->lower = lowerAngle;
  rt_->upper = upperAngle;
  if (useLimits && !(lowerAngle <= upperAngle)) {
    Warn("physics: hinge limits on \"%s\" refused (lower %g > upper %g)", object().name.c_str(),
         lowerAngle, upperAngle);
    return;
  }
  if (useLimits) joint->SetLimits(lowerAngle * kDeg2Rad, upperAngle * kDeg2Rad);
  joint->EnableLimit(useLimits);
}

}  // namespace hm
