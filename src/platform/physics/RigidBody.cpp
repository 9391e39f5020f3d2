/*
 * Stores a body's settings and passes motion calls on to Box2D. Setters check a value, keep it in
 * the component and mark it changed; PhysicsWorld copies marked settings across at its next sync,
 * so they can be set with or without a body. Velocities, forces and moves are not stored as
 * settings: they need a live b2Body and are refused with a warning without one. Enabling attaches
 * the component to the PhysicsWorld, and the pointers in rt_ link the two from then on.
 */
#include "platform/physics/RigidBody.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/physics/PhysicsWorld.h"

namespace hm {

namespace {
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

// Null in two cases: no PhysicsBody is linked, or the linked one holds no b2Body at the moment.
b2Body* RigidBody::Box2DBody() const { return rt_->body ? rt_->body->body : nullptr; }

void RigidBody::Refresh() const {
  if (rt_->physics && rt_->body) rt_->physics->SyncOne(*rt_->body);
}

void RigidBody::OnEnable() { PhysicsWorld::Of(world()).AttachRigidBody(*this); }

// Disabling only deactivates the body; detaching waits for OnDestroy. The null checks in both
// cover a component that has no physics world.
void RigidBody::OnDisable() {
  if (rt_->physics) rt_->physics->SetRigidActive(*this, false);
}

void RigidBody::OnDestroy() {
  if (rt_->physics) rt_->physics->DetachRigidBody(*this);
}

Vec2 RigidBody::Velocity() const {
  b2Body* b = Box2DBody();
  return b ? Vec2{b->GetLinearVelocity().x, b->GetLinearVelocity().y} : Vec2{};
}

void RigidBody::SetVelocity(Vec2 velocity) {
  b2Body* b = Box2DBody();
  if (!b || !Finite(velocity)) {
    Warn("physics: SetVelocity on \"%s\" refused (%s)", object().name.c_str(),
         b ? "not finite" : "no body while inactive");
    return;
  }
  b->SetLinearVelocity({velocity.x, velocity.y});
}

float RigidBody::AngularVelocity() const {
  b2Body* b = Box2DBody();
  return b ? b->GetAngularVelocity() * kRad2Deg : 0;
}

void RigidBody::SetAngularVelocity(float degreesPerSecond) {
  b2Body* b = Box2DBody();
  if (!b || !std::isfinite(degreesPerSecond)) {
    Warn("physics: SetAngularVelocity on \"%s\" refused (%s)", object().name.c_str(),
         b ? "not finite" : "no body while inactive");
    return;
  }
  b->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

// Two marks are needed: the bit says which setting to pass on, the flag tells the world that this
// body has some. Bits add up, so SetMass then SetLinearDrag leaves 2 | 4 = 6. Without a body only
// the bits are kept.
void RigidBody::MarkChanged(Changed setting) {
  rt_->changed |= setting;
  if (rt_->body) rt_->body->settingsChanged = true;
}

void RigidBody::SetType(BodyType type) {
  // An enum class can still hold any int through a cast, so the value is checked before it is
  // stored.
  if (type != BodyType::Dynamic && type != BodyType::Kinematic && type != BodyType::Static) {
    Warn("physics: body type %d on \"%s\" refused (no such type)", static_cast<int>(type),
         object().name.c_str());
    return;
  }
  bodyType_ = type;
  MarkChanged(kType);
}

void RigidBody::SetAutoMass(bool on) {
  useAutoMass_ = on;
  MarkChanged(kMass);
}

void RigidBody::SetMass(float kg) {
  // Written as a negated test so that NaN, which fails every comparison, is refused too.
  if (!(kg > 0 && std::isfinite(kg))) {
    RefuseSetting(object(), "mass", kg, "must be > 0");
    return;
  }
  mass_ = kg;
  useAutoMass_ = false;
  MarkChanged(kMass);
}

void RigidBody::SetLinearDrag(float perSecond) {
  if (!(perSecond >= 0 && std::isfinite(perSecond))) {
    RefuseSetting(object(), "linearDrag", perSecond, "must be >= 0");
    return;
  }
  linearDrag_ = perSecond;
  MarkChanged(kLinearDrag);
}

void RigidBody::SetAngularDrag(float perSecond) {
  if (!(perSecond >= 0 && std::isfinite(perSecond))) {
    RefuseSetting(object(), "angularDrag", perSecond, "must be >= 0");
    return;
  }
  angularDrag_ = perSecond;
  MarkChanged(kAngularDrag);
}

void RigidBody::SetGravityScale(float scale) {
  if (!std::isfinite(scale)) {
    RefuseSetting(object(), "gravityScale", scale, "not finite");
    return;
  }
  gravityScale_ = scale;
  MarkChanged(kGravityScale);
}

void RigidBody::SetFixedRotation(bool fixed) {
  fixedRotation_ = fixed;
  MarkChanged(kFixedRotation);
}

void RigidBody::SetSimulated(bool on) {
  simulated_ = on;
  MarkChanged(kSimulated);
  Refresh();
}

void RigidBody::AddForce(Vec2 force, ForceMode mode) {
  b2Body* b = Box2DBody();
  if (!b || !Finite(force)) {
    Warn("physics: AddForce on \"%s\" refused (%s)", object().name.c_str(),
         b ? "not finite" : "no body while inactive");
    return;
  }
  // Pending settings go first, so the push acts on the current mass: after SetMass(2), an impulse
  // of 4 adds 2 m/s. The true below wakes a sleeping body, which would otherwise ignore the push.
  Refresh();
  if (mode == ForceMode::Impulse) b->ApplyLinearImpulseToCenter({force.x, force.y}, true);
  else b->ApplyForceToCenter({force.x, force.y}, true);
}

void RigidBody::AddForceAtPosition(Vec2 force, Vec2 point, ForceMode mode) {
  b2Body* b = Box2DBody();
  if (!b || !Finite(force) || !Finite(point)) {
    Warn("physics: AddForceAtPosition on \"%s\" refused (%s)", object().name.c_str(),
         b ? "not finite" : "no body while inactive");
    return;
  }
  // The pose must be current as well, since the spin depends on the arm from the centre of mass to
  // the point: 10 N upwards, 2 m to its right, gives 20 N·m counter-clockwise.
  Refresh();
  if (mode == ForceMode::Impulse) b->ApplyLinearImpulse({force.x, force.y}, {point.x, point.y}, true);
  else b->ApplyForce({force.x, force.y}, {point.x, point.y}, true);
}

float RigidBody::Mass() const {
  Refresh();
  b2Body* b = Box2DBody();
  return b ? b->GetMass() : 0;
}

void RigidBody::MovePosition(Vec2 position) {
  b2Body* b = Box2DBody();
  if (!b || !Finite(position)) {
    Warn("physics: MovePosition on \"%s\" refused (%s)", object().name.c_str(),
         b ? "not finite" : "no body while inactive");
    return;
  }
  // Tests the stored setting, not Box2D's own type, so a SetType just before this call already
  // counts.
  if (bodyType_ != BodyType::Kinematic) {
    object().SetPosition(position);  // picked up as a teleport at the next step
    return;
  }
  // A later call before the step overwrites the target, so the last one wins.
  rt_->moveTarget = position;
  rt_->physics->QueueMove(*this);
}

bool RigidBody::IsSleeping() const {
  b2Body* b = Box2DBody();
  return b && !b->IsAwake();
}

}  // namespace hm
