#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Fresh.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace hm {

class Object;
class PhysicsWorld;
class RigidBody;
struct PhysicsBody;

/// A shape on its object's body (the object's RigidBody, or a static body made
/// for it). Follows the object's world scale. Disabling it removes the shape:
/// no contacts, no query hits. Each setting has one setter, which refuses a bad
/// value with one log line and leaves the setting as it was. The shape is made,
/// and made again after a setting changed, at the next physics step or query.
class Collider : public Component {
 public:
  /// A sensor: reports OnTriggerEnter and never pushes back.
  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  /// kg/m², for automatic mass; a value < 0 or not finite is refused.
  float Density() const { return density_; }
  void SetDensity(float kgPerSquareMetre);
  /// A value < 0 or not finite is refused.
  float Friction() const { return friction_; }
  void SetFriction(float friction);
  /// Restitution, 0 (no bounce) to 1; a value outside that is refused.
  float Bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);
  /// Centre of the shape in the object's local space (scaled with it); must be finite.
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset);

  Object* AttachedObject() const;
  /// The body component this shape belongs to, or null for a plain static collider.
  RigidBody* AttachedRigidbody() const;
  /// The Box2D fixture, or null while disabled or when the shape is degenerate. A change made
  /// to it directly holds until a setting of this collider is set again.
  b2Fixture* Box2DFixture() const { return rt_->fixture; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// Shape size in the object's local units (box: width and height; circle: radius and 0).
  virtual Vec2 ShapeParams() const = 0;
  /// Creates the fixture for this world scale, or returns null (after one log line) when degenerate.
  virtual b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& def, Vec2 scale) const = 0;
  /// Notes a changed setting: the shape is made again at the next sync.
  void MarkChanged();

 private:
  friend class PhysicsWorld;
  struct Runtime {
    PhysicsWorld* physics = nullptr;
    PhysicsBody* body = nullptr;
    b2Fixture* fixture = nullptr;
    bool changed = true;  ///< a setting or the body's scale changed since the fixture was made (or none was)
  };

  bool isTrigger_ = false;
  float density_ = 1;
  float friction_ = 0.4f;
  float bounciness_ = 0;
  Vec2 offset_;
  Fresh<Runtime> rt_;
};

}  // namespace hm
