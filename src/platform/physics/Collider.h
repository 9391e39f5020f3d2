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
/// no contacts, no query hits. The shape is made, and later field changes reach
/// Box2D, at the next physics step or query.
class Collider : public Component {
 public:
  /// A sensor: reports OnTriggerEnter and never pushes back.
  bool isTrigger = false;
  /// kg/m², for automatic mass; >= 0.
  float density = 1;
  float friction = 0.4f;
  /// Restitution, 0 (no bounce) to 1.
  float bounciness = 0;
  /// Centre of the shape in the object's local space (scaled with it).
  Vec2 offset;

  Object* AttachedObject() const;
  /// The body component this shape belongs to, or null for a plain static collider.
  RigidBody* AttachedRigidbody() const;
  /// The Box2D fixture, or null while disabled or when the shape is degenerate.
  b2Fixture* Box2DFixture() const { return rt_->fixture; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// Shape size in the object's local units (box: width and height; circle: radius and 0).
  virtual Vec2 ShapeParams() const = 0;
  /// Creates the fixture for this world scale, or returns null (after one log line) when degenerate.
  virtual b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& def, Vec2 scale) const = 0;

 private:
  friend class PhysicsWorld;
  /// Everything a fixture is built from, to notice changes.
  struct Built {
    Vec2 scale, offset, params;
    float density = 0, friction = 0, bounciness = 0;
    bool trigger = false;
    bool operator==(const Built&) const = default;
  };
  struct Runtime {
    PhysicsWorld* physics = nullptr;
    PhysicsBody* body = nullptr;
    b2Fixture* fixture = nullptr;
    Built built;
  };
  Built Wanted(Vec2 scale) const;
  Fresh<Runtime> rt_;
};

}  // namespace hm
