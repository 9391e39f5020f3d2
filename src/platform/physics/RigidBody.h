#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Fresh.h"

class b2Body;

namespace hm {

class PhysicsWorld;
struct PhysicsBody;

enum class BodyType { Dynamic, Kinematic, Static };
enum class ForceMode {
  Force,   ///< newtons, spread over the next physics step
  Impulse  ///< newton-seconds, an instant change of momentum
};

/// Makes its object a Box2D body; the colliders on the same object are its
/// shapes. Fields may be changed at any time: they reach Box2D at the next
/// physics step (or the next query, or the next call on this component).
class RigidBody final : public ComponentOf<RigidBody> {
 public:
  BodyType bodyType = BodyType::Dynamic;
  /// Mass from the colliders' density times their area (1 kg when they give none); otherwise `mass`.
  bool useAutoMass = true;
  /// kg, used when useAutoMass is off; must be > 0. The centre of mass stays where the shapes put it.
  float mass = 1;
  /// Linear damping, 1/s; >= 0.
  float linearDrag = 0;
  /// Angular damping, 1/s; >= 0.
  float angularDrag = 0.05f;
  /// Multiplies the world's gravity for this body; 0 floats.
  float gravityScale = 1;
  /// Never turns when true.
  bool fixedRotation = false;
  /// Off: no motion, no contacts, no query hits. Prefer SetSimulated, which applies at once.
  bool simulated = true;

  /// m/s; zero while there is no body (inactive).
  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  /// Degrees per second, counter-clockwise.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  void SetSimulated(bool on);
  /// Pushes through the centre of mass; a Force lasts for the next physics step only.
  void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
  /// Pushes at a world point, which may also spin the body.
  void AddForceAtPosition(Vec2 force, Vec2 point, ForceMode mode = ForceMode::Force);
  /// kg; 0 for static and kinematic bodies and while there is no body.
  float Mass() const;
  /// Kinematic bodies glide there during the next physics step; others are teleported there.
  void MovePosition(Vec2 position);
  bool IsSleeping() const;
  /// The Box2D body, or null while inactive. Changes made to it directly may be overwritten by the fields.
  b2Body* Box2DBody() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  /// The field values last given to Box2D.
  struct Applied {
    BodyType bodyType = BodyType::Dynamic;
    bool useAutoMass = true;
    float mass = 0, linearDrag = 0, angularDrag = 0, gravityScale = 0;
    bool fixedRotation = false;
    bool valid = false;
  };
  struct Runtime {
    PhysicsWorld* physics = nullptr;
    PhysicsBody* body = nullptr;
    Applied applied;
    bool moving = false;
    bool glide = false;  ///< a kinematic move in progress: velocity to restore after the step
    Vec2 moveTarget;
    Vec2 savedVelocity;
  };
  /// Pushes changed fields to Box2D now.
  void Refresh() const;
  Fresh<Runtime> rt_;
};

}  // namespace hm
