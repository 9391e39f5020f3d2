#pragma once
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/RaycastHit.h"

namespace hm {

class Collider;
class HingeJoint;
class PushField;
class RigidBody;

/// The Box2D world of one engine world. Each physics step it pushes poses that
/// code changed to Box2D, applies push fields, steps, writes the moved bodies
/// back to their objects and then reports the contacts that began.
/// Units are metres, kilograms and seconds; angles on objects are degrees.
class PhysicsWorld final : public System,
                           private b2ContactListener,
                           private b2ContactFilter,
                           private b2DestructionListener {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The physics of that world, added to it the first time it is asked for.
  static PhysicsWorld& Of(World& world);

  void PhysicsStep(float dt) override;

  /// m/s²; (0, -9.81) unless changed.
  void SetGravity(Vec2 gravity);
  Vec2 Gravity() const;

  /// Stops (or restores) contacts between objects of layers a and b (0..31), both ways.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;

  /// Whether queries report trigger colliders.
  bool queriesHitTriggers = true;

  /// Every collider the segment crosses, nearest first; those holding the origin
  /// come first with distance 0. Each collider once. A zero distance or direction
  /// reports only those holding the origin.
  std::vector<RaycastHit> RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask = ~0);
  /// The same into `hits` (replaced), so that a caller casting every frame reuses one list.
  void RaycastAll(Vec2 origin, Vec2 direction, float distance, std::vector<RaycastHit>& hits,
                  int layerMask = ~0);
  /// A collider holding the point, or null.
  Collider* OverlapPoint(Vec2 point, int layerMask = ~0);
  /// Every collider that overlaps the circle (radius > 0, metres).
  std::vector<Collider*> OverlapCircleAll(Vec2 centre, float radius, int layerMask = ~0);

  /// Brings Box2D up to date with the components now (done before every step and
  /// query); costs a little per body, so batch queries where many run per frame.
  void Sync();

  /// The Box2D world itself. Bodies, fixtures and joints made on it directly
  /// must keep their user data at 0: the engine reads it as its own. The engine's
  /// contact filter reads a fixture's filter group as its layer (0: "Default").
  b2World& Box2D() { return *b2_; }
  /// Bodies made for objects (static ones for plain colliders included).
  size_t BodyCount() const { return order_.size(); }

 private:
  friend class Collider;
  friend class HingeJoint;
  friend class PushField;
  friend class RigidBody;

  struct ContactRecord {
    std::weak_ptr<Component> a, b;  ///< the two colliders
    bool trigger = false;
    int pointCount = 0;
    Vec2 points[2];
    Vec2 normal;                    ///< from a towards b
    Vec2 relativeVelocity;          ///< b's velocity minus a's
  };
  /// World placement of one parent, kept while consecutive objects share it.
  struct ParentPose {
    const Object* parent = nullptr;
    Affine toWorld, toLocal;
    bool haveInverse = false;
    float rotation = 0;
    void Use(const Object* p);
    const Affine& Inverse();
  };

  // --- for the components
  void AttachRigidBody(RigidBody& rb);
  void SetRigidActive(RigidBody& rb, bool active);
  void DetachRigidBody(RigidBody& rb);
  void AttachCollider(Collider& c);
  void DetachCollider(Collider& c);
  void AddJoint(HingeJoint& j);
  void RemoveJoint(HingeJoint& j);
  void AddField(PushField& f);
  void RemoveField(PushField& f);
  void QueueMove(RigidBody& rb);
  /// One body's fields and pose pushed to Box2D.
  void SyncOne(PhysicsBody& pb);

  // --- steps
  PhysicsBody& BodyFor(Object& o, b2BodyType type);
  void MakeB2Body(PhysicsBody& pb, b2BodyType type);
  void DestroyB2Body(PhysicsBody& pb);
  void RemoveBody(PhysicsBody& pb);
  /// Before a query: the bodies someone placed or moved to another layer since the last step,
  /// so that a ray cast while a finger is down does not look over every body. Shape and
  /// setting changes wait for the next step.
  void SyncPlaced();
  /// True when someone set the transform of the body's object or a parent since the body's
  /// pose was last matched to it.
  static bool Placed(const PhysicsBody& pb);
  void SyncBody(PhysicsBody& pb, ParentPose& pp);
  bool ApplySettings(PhysicsBody& pb);
  void ApplyMass(PhysicsBody& pb);
  void BuildFixture(PhysicsBody& pb, Collider& c);
  void Refilter(PhysicsBody& pb);
  void SortBodies();
  void ApplyPushFields();
  void StartMoves(float dt);
  void EndMoves();
  void WriteBack();
  void DeliverContacts();
  void Deliver(Collider& self, Collider& other, const ContactRecord& r, bool flip);
  bool Hits(b2Fixture& f, int layerMask) const;

  // --- Box2D callbacks: they only read and record
  void BeginContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture* fixture) override;

  std::unique_ptr<b2World> b2_;
  std::unordered_map<const Object*, std::unique_ptr<PhysicsBody>> byObject_;
  std::vector<PhysicsBody*> order_;      ///< parents before children, otherwise creation order
  bool orderDirty_ = false;
  std::vector<HingeJoint*> joints_;      ///< enable order, which is the order joints are made in
  std::vector<PushField*> fields_;
  std::vector<RigidBody*> moves_;
  std::vector<ContactRecord> contacts_;
  std::vector<b2Body*> pushed_;          ///< scratch for one push field
  std::array<uint32_t, 32> layerMask_;   ///< bit b of entry a: layers a and b collide
};

}  // namespace hm
