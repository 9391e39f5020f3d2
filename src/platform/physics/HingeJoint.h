#pragma once
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/physics/Fresh.h"

class b2Joint;

namespace hm {

class PhysicsWorld;
class RigidBody;

/// Pins this object's RigidBody to another one at a shared point, free to turn.
/// The Box2D joint is made at the first physics step at which both bodies
/// exist; anchors and the connected body are read then. Removing this
/// component, or either body, lets the two bodies go.
class HingeJoint final : public ComponentOf<HingeJoint> {
 public:
  Handle<RigidBody> connectedBody;
  /// Pin point in this object's local space (scaled with it).
  Vec2 anchor;
  /// Pin point in the connected object's local space; recomputed when the joint
  /// is made if autoConfigureConnectedAnchor, so that both pins meet where `anchor` is.
  Vec2 connectedAnchor;
  bool autoConfigureConnectedAnchor = true;
  /// Lets the two joined bodies collide with each other.
  bool enableCollision = false;
  /// Limits the turn of the connected body relative to this one, degrees, lower <= upper.
  bool useLimits = false;
  float lowerAngle = 0;
  float upperAngle = 0;

  /// A Box2D joint exists.
  bool IsConnected() const { return rt_->joint != nullptr; }
  b2Joint* Box2DJoint() const { return rt_->joint; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  struct Runtime {
    PhysicsWorld* physics = nullptr;
    b2Joint* joint = nullptr;
    bool limitsOn = false;
    float lower = 0, upper = 0;
    bool warned = false;
  };
  /// Makes the joint when it can, or keeps its limits in step with the fields.
  void Refresh();
  void Connect();
  void ApplyLimits();
  Fresh<Runtime> rt_;
};

}  // namespace hm
