#pragma once
#include <cstdint>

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
/// shapes. Each setting has one setter, which refuses a bad value with one log
/// line and leaves the setting as it was; a change reaches Box2D at the next
/// physics step (or the next query, or the next call on this component), and
/// only the settings changed since are passed on.
class RigidBody final : public ComponentOf<RigidBody> {
 public:
  BodyType Type() const { return bodyType_; }
  void SetType(BodyType type);
  /// Mass from the colliders' density times their area (1 kg when they give none), unless a
  /// fixed mass is set.
  bool UsesAutoMass() const { return useAutoMass_; }
  /// Back to the mass the shapes give (on), or to the fixed mass last set (off).
  void SetAutoMass(bool on);
  /// kg, > 0: a fixed mass from now on (automatic mass off). The centre of mass stays where the
  /// shapes put it. A mass <= 0 or not finite is refused.
  void SetMass(float kg);
  /// The fixed mass, used while automatic mass is off.
  float FixedMass() const { return mass_; }
  /// Linear damping, 1/s; a value < 0 or not finite is refused.
  float LinearDrag() const { return linearDrag_; }
  void SetLinearDrag(float perSecond);
  /// Angular damping, 1/s; a value < 0 or not finite is refused.
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float perSecond);
  /// Multiplies the world's gravity for this body; 0 floats. A value not finite is refused.
  float GravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  /// Never turns when true.
  bool FixedRotation() const { return fixedRotation_; }
  void SetFixedRotation(bool fixed);
  /// Off: no motion, no contacts, no query hits. Applies at once.
  bool Simulated() const { return simulated_; }
  void SetSimulated(bool on);

  /// m/s; zero while there is no body (inactive).
  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  /// Degrees per second, counter-clockwise.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  /// Pushes through the centre of mass; a Force lasts for the next physics step only.
  void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
  /// Pushes at a world point, which may also spin the body.
  void AddForceAtPosition(Vec2 force, Vec2 point, ForceMode mode = ForceMode::Force);
  /// kg; 0 for static and kinematic bodies and while there is no body.
  float Mass() const;
  /// Kinematic bodies glide there during the next physics step; others are teleported there.
  void MovePosition(Vec2 position);
  bool IsSleeping() const;
  /// The Box2D body, or null while inactive. A change made to it directly holds until the
  /// matching setting is set again.
  b2Body* Box2DBody() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  /// Which settings changed since Box2D last had them.
  enum Changed : std::uint8_t {
    kType = 1,
    kMass = 2,
    kLinearDrag = 4,
    kAngularDrag = 8,
    kGravityScale = 16,
    kFixedRotation = 32,
    kSimulated = 64,
    kEverySetting = 127,
  };
  struct Runtime {
    PhysicsWorld* physics = nullptr;
    PhysicsBody* body = nullptr;
    std::uint8_t changed = 0;
    bool moving = false;
    bool glide = false;  ///< a kinematic move in progress: velocity to restore after the step
    Vec2 moveTarget;
    Vec2 savedVelocity;
  };
  /// Notes a changed setting for the next sync.
  void MarkChanged(Changed setting);
  /// Pushes changed settings to Box2D now.
  void Refresh() const;

  BodyType bodyType_ = BodyType::Dynamic;
  bool useAutoMass_ = true;
  float mass_ = 1;
  float linearDrag_ = 0;
  float angularDrag_ = 0.05f;
  float gravityScale_ = 1;
  bool fixedRotation_ = false;
  bool simulated_ = true;
  Fresh<Runtime> rt_;
};

}  // namespace hm
