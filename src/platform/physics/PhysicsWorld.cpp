/*
 * Keeps one Box2D body per object that has a RigidBody or colliders, and moves state both ways
 * between objects and Box2D. A step pushes poses and changed settings in, applies push fields and
 * queued moves, steps Box2D, writes poses back and only then tells components about new contacts.
 * PhysicsBody records link the two sides: Box2D user data points to them, and they hold the last
 * pose, scale and layer seen, which is how later changes are noticed. Queries first bring moved or
 * relayered bodies up to date, then ask Box2D's tree and test the exact shapes.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PushField.h"
#include "platform/physics/RigidBody.h"

namespace hm {

void RefuseSetting(const Object& object, const char* setting, float value, const char* rule) {
  Warn("physics: %s %g on \"%s\" refused (%s)", setting, value, object.name.c_str(), rule);
}

namespace {

// Below these a pose difference is rounding from the local/world conversion,
// not a move made by code.
constexpr float kPositionEpsilon = 1e-4f;  // metres
constexpr float kAngleEpsilon = 1e-3f;     // degrees
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
// A layer outside 0..31 is treated as layer 0, which keeps array indexes and shifts in range.
int LayerIndex(int layer) { return layer >= 0 && layer < 32 ? layer : 0; }
bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

b2BodyType ToB2(BodyType t) {
  switch (t) {
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

// The engine's contact filter replaces Box2D's, so a fixture's filter data is the engine's to
// use: its group holds the layer of the fixture's object. Box2D asks the filter about every pair
// of overlapping boxes, stickmen that ignore each other included, thousands of times a step in a
// crowd; read there, the layer costs no visit to the body and the engine's record of it.
int FixtureLayer(const b2Fixture& f) { return f.GetFilterData().groupIndex; }
// The group index carries the layer only because ShouldCollide replaces Box2D's own group rule.
b2Filter LayerFilter(int layer) {
  b2Filter filter;
  filter.groupIndex = static_cast<int16>(layer);
  return filter;
}

PhysicsBody* BodyOf(b2Fixture& f) {
  return reinterpret_cast<PhysicsBody*>(f.GetBody()->GetUserData().pointer);
}
Collider* ColliderOf(b2Fixture& f) { return reinterpret_cast<Collider*>(f.GetUserData().pointer); }

// Lets a lambda serve as a Box2D query callback; returning false from it ends the query.
template <class F>
struct QueryFn final : b2QueryCallback {
  explicit QueryFn(F fn) : f(std::move(fn)) {}
  bool ReportFixture(b2Fixture* x) override { return f(x); }
  F f;
};

template <class F>
struct RayFn final : b2RayCastCallback {
  explicit RayFn(F fn) : f(std::move(fn)) {}
  float ReportFixture(b2Fixture* x, const b2Vec2& p, const b2Vec2& n, float fraction) override {
    return f(x, p, n, fraction);
  }
  F f;
};

/// Box2D leaves bodies asleep when a contact under them goes away; they would
/// hang in the air.
void WakeTouching(b2Body& body) {
  // Must run before the contacts are destroyed, since the neighbours are found through the contact
  // list.
  body.SetAwake(true);
  for (b2ContactEdge* e = body.GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

b2AABB Around(Vec2 centre, float half) {
  b2AABB box;
  box.lowerBound = {centre.x - half, centre.y - half};
  box.upperBound = {centre.x + half, centre.y + half};
  return box;
}

}  // namespace

// ---------------------------------------------------------------- setup

PhysicsWorld::PhysicsWorld() : b2_(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {
  b2_->SetContactListener(this);
  b2_->SetContactFilter(this);
  b2_->SetDestructionListener(this);
  // Every bit set: at first all layers collide with one another.
  layerMask_.fill(~0u);
}

PhysicsWorld::~PhysicsWorld() {
  // Components normally leave before the physics does; any still here must
  // not keep pointers into the world that is going away.
  for (PhysicsBody* pb : order_) {
    // Resetting the runtime state makes a later OnDisable of these components do nothing, instead
    // of calling into a destroyed world.
    if (pb->rigidBody) *pb->rigidBody->rt_ = {};
    for (Collider* c : pb->colliders) *c->rt_ = {};
  }
  for (HingeJoint* j : joints_) *j->rt_ = {};
  for (PushField* f : fields_) *f->rt_ = {};
  // Stops the world from calling back into this object while it is being torn down.
  b2_->SetDestructionListener(nullptr);
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
  // The system is created on first use, so a world without physics components need not have one.
  if (auto* p = world.GetSystem<PhysicsWorld>()) return *p;
  return world.AddSystem<PhysicsWorld>();
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
  if (!Finite(gravity)) {
    Warn("physics: gravity must be finite");
    return;
  }
  b2_->SetGravity(ToB2(gravity));
}

Vec2 PhysicsWorld::Gravity() const { return FromB2(b2_->GetGravity()); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Warn("physics: layers %d and %d are not both in 0..31", a, b);
    return;
  }
  // Both directions are written so the table stays symmetric. Ignoring layers 1 and 3 clears bit 3
  // (value 8) in row 1 and bit 1 (value 2) in row 3.
  uint32_t bitA = 1u << a, bitB = 1u << b;
  if (ignore) {
    layerMask_[a] &= ~bitB;
    layerMask_[b] &= ~bitA;
  } else {
    layerMask_[a] |= bitB;
    layerMask_[b] |= bitA;
  }
  // Contacts that already exist are filtered again too.
  for (PhysicsBody* pb : order_) {
    int l = LayerIndex(pb->layer);
    if (l == a || l == b) Refilter(*pb);
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Warn("physics: layers %d and %d are not both in 0..31", a, b);
    return false;
  }
  return (layerMask_[a] & (1u << b)) == 0;
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::ParentPose::Use(const Object* p) {
  // A run of bodies with the same parent shares one world transform. The cached copy goes stale
  // when that parent moves, so WriteBack clears the pointer after writing an object with children.
  if (p == parent) return;
  parent = p;
  toWorld = p->LocalToWorld();
  rotation = p->Rotation();
  haveInverse = false;
}

const Affine& PhysicsWorld::ParentPose::Inverse() {
  // Inverted on first demand, as SyncBody needs only the forward transform.
  if (!haveInverse) {
    toLocal = toWorld.Inverse();
    haveInverse = true;
  }
  return toLocal;
}

PhysicsBody& PhysicsWorld::BodyFor(Object& o, b2BodyType type) {
  auto it = byObject_.find(&o);
  if (it != byObject_.end()) {
    // A record can outlive its Box2D body. When the body does exist, the type argument is ignored,
    // and AttachRigidBody relies on ApplySettings to change a static body's type.
    if (!it->second->body) MakeB2Body(*it->second, type);
    return *it->second;
  }
  // Held by unique_ptr so its address stays fixed while the map grows: Box2D user data, order_ and
  // the components keep raw pointers to it.
  auto owned = std::make_unique<PhysicsBody>();
  PhysicsBody& pb = *owned;
  pb.object = &o;
  pb.parent = o.Parent();
  pb.layer = o.layer;
  pb.scale = o.LossyScale();
  MakeB2Body(pb, type);
  byObject_.emplace(&o, std::move(owned));
  order_.push_back(&pb);
  orderDirty_ = true;
  return pb;
}

void PhysicsWorld::MakeB2Body(PhysicsBody& pb, b2BodyType type) {
  Object& o = *pb.object;
  // The record gets the same pose as the body, so the next sync sees no move.
  pb.position = o.Position().xy();
  pb.rotation = o.Rotation();
  b2BodyDef def;
  def.type = type;
  def.position = ToB2(pb.position);
  def.angle = pb.rotation * kDeg2Rad;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&pb);
  pb.body = b2_->CreateBody(&def);
  // Makes WriteBack write the pose at least once, even if the body falls asleep in its first step.
  pb.wasAwake = true;
}

void PhysicsWorld::DestroyB2Body(PhysicsBody& pb) {
  if (!pb.body) return;
  // Neighbours are woken first, because destroying the body takes its contact list with it.
  WakeTouching(*pb.body);
  // The destruction listener clears the fixtures and joints it takes along.
  b2_->DestroyBody(pb.body);
  pb.body = nullptr;
}

void PhysicsWorld::RemoveBody(PhysicsBody& pb) {
  DestroyB2Body(pb);
  order_.erase(std::remove(order_.begin(), order_.end(), &pb), order_.end());
  // Frees pb, so it comes last and callers must not touch the record afterwards.
  byObject_.erase(pb.object);
}

void PhysicsWorld::AttachRigidBody(RigidBody& rb) {
  // A body that is already attached was only switched off, so enabling it again keeps its joints
  // and mass.
  if (rb.rt_->body) {
    SetRigidActive(rb, true);
    return;
  }
  PhysicsBody& pb = BodyFor(rb.object(), ToB2(rb.bodyType_));
  if (pb.rigidBody && pb.rigidBody != &rb) {
    Warn("physics: \"%s\" already has a RigidBody; the second one is ignored",
         rb.object().name.c_str());
    return;
  }
  pb.rigidBody = &rb;
  pb.rigidActive = true;
  rb.rt_->physics = this;
  rb.rt_->body = &pb;
  // The Box2D body may be an existing static one made for colliders, so no setting can be assumed
  // to be in place.
  rb.rt_->changed = RigidBody::kEverySetting;
  if (ApplySettings(pb)) ApplyMass(pb);
}

void PhysicsWorld::SetRigidActive(RigidBody& rb, bool active) {
  PhysicsBody* pb = rb.rt_->body;
  if (!pb) return;
  pb->rigidActive = active;
  if (pb->body) {
    bool want = active && rb.simulated_;
    // Compared first, so an unchanged state neither wakes the neighbours nor rebuilds contacts.
    if (pb->body->IsEnabled() != want) {
      WakeTouching(*pb->body);
      pb->body->SetEnabled(want);
    }
  }
}

void PhysicsWorld::DetachRigidBody(RigidBody& rb) {
  PhysicsBody* pb = rb.rt_->body;
  if (!pb) return;
  // A queued move would otherwise leave EndMoves with a pointer to a component that may be gone.
  moves_.erase(std::remove(moves_.begin(), moves_.end(), &rb), moves_.end());
  *rb.rt_ = {};
  pb->rigidBody = nullptr;
  pb->rigidActive = false;
  // A new body drops the joints and the mass settings of the old one.
  DestroyB2Body(*pb);
  if (pb->colliders.empty()) {
    RemoveBody(*pb);
    return;
  }
  // The record stays without a Box2D body until the last collider detaches; the other methods test
  // for that.
  if (pb->object->IsDestroyed()) return;  // its colliders are about to leave as well
  MakeB2Body(*pb, b2_staticBody);
  // The old fixtures went with the old body, and SayGoodbye has already cleared the pointers to
  // them.
  for (Collider* c : pb->colliders) BuildFixture(*pb, *c);
}

void PhysicsWorld::AttachCollider(Collider& c) {
  if (c.rt_->body) return;
  PhysicsBody& pb = BodyFor(c.object(), b2_staticBody);
  pb.colliders.push_back(&c);
  c.rt_->physics = this;
  c.rt_->body = &pb;
  // The shape is made at the next sync, so that settings set right after
  // AddComponent are used from the start.
  c.rt_->changed = true;
  // Without this flag SyncBody would return before it looks at the new collider.
  pb.settingsChanged = true;
}

void PhysicsWorld::DetachCollider(Collider& c) {
  PhysicsBody* pb = c.rt_->body;
  if (!pb) return;
  if (c.rt_->fixture && pb->body) {
    WakeTouching(*pb->body);
    // Box2D does not call SayGoodbye for a fixture destroyed directly, so the runtime state is
    // cleared by hand below.
    pb->body->DestroyFixture(c.rt_->fixture);
  }
  *c.rt_ = {};
  auto& list = pb->colliders;
  list.erase(std::remove(list.begin(), list.end(), &c), list.end());
  // The record goes once neither a RigidBody nor a collider needs it.
  if (!pb->rigidBody && list.empty()) {
    RemoveBody(*pb);
    return;
  }
  // Losing a shape makes Box2D recompute the mass, which would replace a fixed one.
  if (pb->body) ApplyMass(*pb);
}

void PhysicsWorld::AddJoint(HingeJoint& j) {
  j.rt_->physics = this;
  // Only listed here; the Box2D joint is made by Refresh, once both bodies exist.
  if (std::find(joints_.begin(), joints_.end(), &j) == joints_.end()) joints_.push_back(&j);
}

void PhysicsWorld::RemoveJoint(HingeJoint& j) {
  if (j.rt_->joint) b2_->DestroyJoint(j.rt_->joint);
  *j.rt_ = {};
  joints_.erase(std::remove(joints_.begin(), joints_.end(), &j), joints_.end());
}

void PhysicsWorld::AddField(PushField& f) {
  f.rt_->physics = this;
  if (std::find(fields_.begin(), fields_.end(), &f) == fields_.end()) fields_.push_back(&f);
}

void PhysicsWorld::RemoveField(PushField& f) {
  *f.rt_ = {};
  fields_.erase(std::remove(fields_.begin(), fields_.end(), &f), fields_.end());
}

void PhysicsWorld::QueueMove(RigidBody& rb) {
  // Keeps a body in the queue once however many moves are asked for before the step.
  if (rb.rt_->moving) return;
  rb.rt_->moving = true;
  moves_.push_back(&rb);
}

// ---------------------------------------------------------------- sync

void PhysicsWorld::Sync() {
  ParentPose pp;
  // Bodies come before joints because a hinge reads body poses when it connects. Sorting waits
  // until the loop is over, since it reorders the list being walked.
  for (PhysicsBody* pb : order_) SyncBody(*pb, pp);
  if (orderDirty_) SortBodies();
  for (size_t i = 0; i < joints_.size(); ++i) joints_[i]->Refresh();
}

void PhysicsWorld::SyncPlaced() {
  ParentPose pp;
  for (PhysicsBody* pb : order_)
    if (pb->object && (Placed(*pb) || pb->object->layer != pb->layer)) SyncBody(*pb, pp);
  if (orderDirty_) SortBodies();
}

void PhysicsWorld::SyncOne(PhysicsBody& pb) {
  ParentPose pp;
  SyncBody(pb, pp);
}

bool PhysicsWorld::Placed(const PhysicsBody& pb) {
  // A body not yet matched counts as placed, so its first sync always compares the pose.
  if (!pb.synced) return true;
  // The whole parent chain is checked, because moving a parent moves the body without stamping its
  // object. A stamp equal to syncedAt has been seen: with syncedAt 40, stamp 40 is old and 41 is
  // new.
  for (const Object* o = pb.object; o; o = o->Parent())
    if (o->TransformStamp() > pb.syncedAt) return true;
  return false;
}

void PhysicsWorld::SyncBody(PhysicsBody& pb, ParentPose& pp) {
  if (!pb.body) return;
  Object& o = *pb.object;
  // Only a transform set since the last look, the body's own or a parent's, can have moved it:
  // working out the pose of every body, every step, was most of the bookkeeping.
  if (Placed(pb)) {
    const Object* parent = o.Parent();
    if (parent != pb.parent) {
      pb.parent = o.Parent();
      orderDirty_ = true;
    }
    Vec2 local = o.LocalPosition().xy();
    Vec2 pos = local;
    float rot = o.LocalRotation();
    if (parent) {
      pp.Use(parent);
      pos = pp.toWorld.Apply(local);
      rot += pp.rotation;
    }
    // Compared with the pose last exchanged, which is left alone when the difference is too small.
    // Slow moves therefore add up: steps of 0.00004 m reach Box2D on the third, at 0.00012 m.
    if (std::fabs(pos.x - pb.position.x) > kPositionEpsilon || std::fabs(pos.y - pb.position.y) > kPositionEpsilon ||
        std::fabs(rot - pb.rotation) > kAngleEpsilon) {
      pb.body->SetTransform(ToB2(pos), rot * kDeg2Rad);
      pb.body->SetAwake(true);
      pb.position = pos;
      pb.rotation = rot;
    }
    const Vec2 scale = parent ? o.LossyScale() : o.LocalScale();
    if (!(scale == pb.scale)) {
      pb.scale = scale;
      pb.settingsChanged = true;  // the shapes follow the scale
      for (Collider* c : pb.colliders) c->rt_->changed = true;
    }
  }
  // Stamped even when nothing was pushed, so the same transform change is not examined again.
  pb.syncedAt = Object::TransformClock();
  pb.synced = true;
  if (o.layer != pb.layer) {
    pb.layer = o.layer;
    Refilter(pb);
  }
  // Settings are read only after a setter (or a new scale) said they changed.
  if (!pb.settingsChanged) return;
  pb.settingsChanged = false;
  bool massDirty = false;
  for (Collider* c : pb.colliders)
    if (c->rt_->changed) {
      // Shapes are rebuilt before the mass is worked out, because the automatic mass and the
      // inertia come from them.
      BuildFixture(pb, *c);
      massDirty = true;
    }
  if (pb.rigidBody && pb.rigidBody->rt_->changed) massDirty |= ApplySettings(pb);
  // Box2D recomputes the mass itself when fixtures, type or fixed rotation change, which drops a
  // fixed mass. Applying it once at the end puts it back.
  if (massDirty) ApplyMass(pb);
}

bool PhysicsWorld::ApplySettings(PhysicsBody& pb) {
  // The setters refused bad values at the call: what is here is valid, and only what changed is read.
  RigidBody& rb = *pb.rigidBody;
  const std::uint8_t changed = rb.rt_->changed;
  rb.rt_->changed = 0;
  b2Body& b = *pb.body;
  bool massDirty = false;
  if (changed & RigidBody::kType) {
    // Setting the type destroys the body's contacts, so it is done only for a real change.
    if (b.GetType() != ToB2(rb.bodyType_)) b.SetType(ToB2(rb.bodyType_));
    massDirty = true;
  }
  if (changed & RigidBody::kLinearDrag) b.SetLinearDamping(rb.linearDrag_);
  if (changed & RigidBody::kAngularDrag) b.SetAngularDamping(rb.angularDrag_);
  if (changed & RigidBody::kGravityScale) b.SetGravityScale(rb.gravityScale_);
  if (changed & RigidBody::kFixedRotation) {
    b.SetFixedRotation(rb.fixedRotation_);
    massDirty = true;
  }
  if (changed & RigidBody::kMass) massDirty = true;
  if (changed & RigidBody::kSimulated) {
    // Two switches feed one Box2D flag: the simulated setting and whether the component is active.
    const bool enabled = rb.simulated_ && pb.rigidActive;
    if (b.IsEnabled() != enabled) {
      WakeTouching(b);
      b.SetEnabled(enabled);
    }
  }
  return massDirty;
}

void PhysicsWorld::ApplyMass(PhysicsBody& pb) {
  b2Body& b = *pb.body;
  // Box2D gives static and kinematic bodies no mass.
  if (b.GetType() != b2_dynamicBody) return;
  // Starts from what the shapes and densities give, so the scaling below does not build on an
  // earlier override.
  b.ResetMassData();
  RigidBody* rb = pb.rigidBody;
  const bool fixed = rb && !rb->useAutoMass_;
  b2MassData md;
  b.GetMassData(&md);
  if (!fixed) {
    // Box2D leaves a body without dense shapes massless, and so deaf to gravity.
    if (md.mass > 0) return;
    md.mass = 1;
    md.I = 0;
    b.SetMassData(&md);
    return;
  }
  // Scale the inertia about the centre with the mass, so the shape keeps its
  // feel for turning; Box2D wants it about the body origin.
  float centreSq = b2Dot(md.center, md.center);
  // Removes the part due to the centre's distance from the origin, scales the rest, and adds that
  // part back for the new mass. With shape mass 2, inertia 3 and centre (1, 0), the inertia about
  // the centre is 1; a mass of 6 gives 1 * 3 + 6 * 1 = 9.
  float aboutCentre = md.I - md.mass * centreSq;
  // Without dense shapes there is no inertia to scale, so the body gets its mass but does not
  // turn.
  float ratio = md.mass > 0 ? rb->mass_ / md.mass : 0;
  md.I = aboutCentre > 0 ? aboutCentre * ratio + rb->mass_ * centreSq : 0;
  md.mass = rb->mass_;
  b.SetMassData(&md);
}

void PhysicsWorld::BuildFixture(PhysicsBody& pb, Collider& c) {
  if (c.rt_->fixture) {
    WakeTouching(*pb.body);
    pb.body->DestroyFixture(c.rt_->fixture);
    // Cleared by hand, since CreateFixture may return null and a direct destroy does not reach
    // SayGoodbye.
    c.rt_->fixture = nullptr;
  }
  // Cleared even if no shape results, so a degenerate collider logs once and is tried again only
  // after a setting or the scale changes.
  c.rt_->changed = false;
  b2FixtureDef def;
  def.density = c.density_;
  def.friction = c.friction_;
  def.restitution = c.bounciness_;
  def.isSensor = c.isTrigger_;
  def.filter = LayerFilter(LayerIndex(pb.layer));
  // ColliderOf reads this to get from a contact or query hit back to the collider.
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  c.rt_->fixture = c.CreateFixture(*pb.body, def, pb.scale);
}

void PhysicsWorld::Refilter(PhysicsBody& pb) {
  // Bodies resting on this one may lose their support under the new filter, so they must be awake
  // to fall.
  if (pb.body) WakeTouching(*pb.body);
  // Setting the filter data also filters the fixture's contacts again.
  for (Collider* c : pb.colliders)
    if (c->rt_->fixture) c->rt_->fixture->SetFilterData(LayerFilter(LayerIndex(pb.layer)));
}

void PhysicsWorld::SortBodies() {
  for (PhysicsBody* pb : order_) {
    // Depths are counted afresh for the whole list, because moving one object to a new parent also
    // changes the depth of everything below it.
    pb->depth = 0;
    for (const Object* p = pb->object->Parent(); p; p = p->Parent()) ++pb->depth;
  }
  // Parents must precede their children for WriteBack; stability keeps attach order within a
  // depth.
  std::stable_sort(order_.begin(), order_.end(),
                   [](const PhysicsBody* a, const PhysicsBody* b) { return a->depth < b->depth; });
  orderDirty_ = false;
}

// ---------------------------------------------------------------- step

void PhysicsWorld::PhysicsStep(float dt) {
  // Written this way round so that NaN is turned away along with zero and negative steps.
  if (!(dt > 0)) return;
  Sync();
  ApplyPushFields();
  StartMoves(dt);
  b2_->Step(dt, kVelocityIterations, kPositionIterations);
  // Velocities are restored before the write-back, and contacts come last: by then Box2D is
  // unlocked, so handlers may change bodies, and they see the objects at their new poses.
  EndMoves();
  WriteBack();
  DeliverContacts();
}

void PhysicsWorld::ApplyPushFields() {
  for (size_t i = 0; i < fields_.size(); ++i) {
    PushField& f = *fields_[i];
    if (!(f.radius > 0)) continue;
    Vec2 centre = f.object().Position().xy();
    b2CircleShape circle;
    circle.m_radius = f.radius;
    b2Transform at;
    at.Set(ToB2(centre), 0);
    pushed_.clear();
    QueryFn query([&](b2Fixture* x) {
      b2Body* b = x->GetBody();
      if (b->GetType() != b2_dynamicBody || x->IsSensor()) return true;
      if (!((static_cast<uint32_t>(f.layerMask) >> LayerIndex(BodyOf(*x)->layer)) & 1u)) return true;
      // A body with several fixtures in reach is listed once, so it gets one push.
      if (std::find(pushed_.begin(), pushed_.end(), b) != pushed_.end()) return true;
      // The tree query compares only bounding boxes; this tests the real shape against the circle.
      if (b2TestOverlap(&circle, 0, x->GetShape(), 0, at, b->GetTransform())) pushed_.push_back(b);
      return true;
    });
    b2_->QueryAABB(&query, Around(centre, f.radius));
    float falloff = std::max(0.0f, f.falloff);
    for (b2Body* b : pushed_) {
      Vec2 away = FromB2(b->GetWorldCenter()) - centre;
      float d = away.Length();
      // The strength fades from the centre to the rim. With strength 10, radius 4, falloff 2 and
      // distance 1, the factor is 0.75 squared, 0.5625, and the force 5.625. A shape can overlap
      // while its mass centre lies outside, hence the clamp to 0; falloff 0 gives full force
      // throughout.
      float k = std::pow(std::max(0.0f, 1 - d / f.radius), falloff);
      // At the very centre there is no direction to normalise, so the push goes up.
      Vec2 dir = d > 1e-6f ? away / d : Vec2{0, 1};
      b->ApplyForceToCenter(ToB2(dir * (f.strength * k)), true);
    }
  }
}

void PhysicsWorld::StartMoves(float dt) {
  for (RigidBody* rb : moves_) {
    auto& rt = *rb->rt_;
    b2Body* b = rt.body ? rt.body->body : nullptr;
    if (!b) continue;
    if (b->GetType() == b2_kinematicBody) {
      rt.savedVelocity = FromB2(b->GetLinearVelocity());
      // The velocity that covers the gap in exactly this step, so contacts feel a real motion
      // instead of a jump: from x = 2 to 2.5 in 0.02 s is 25 m/s.
      b->SetLinearVelocity(ToB2((rt.moveTarget - FromB2(b->GetPosition())) / dt));
      rt.glide = true;
    }
  }
}

void PhysicsWorld::EndMoves() {
  for (RigidBody* rb : moves_) {
    auto& rt = *rb->rt_;
    // The glide velocity lasts one step; without this the body would coast past its target.
    if (rt.glide && rt.body && rt.body->body) rt.body->body->SetLinearVelocity(ToB2(rt.savedVelocity));
    rt.glide = false;
    // Lets the next QueueMove list the body again.
    rt.moving = false;
  }
  moves_.clear();
}

void PhysicsWorld::WriteBack() {
  ParentPose pp;
  for (PhysicsBody* pb : order_) {
    b2Body* b = pb->body;
    if (!b || b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
    bool awake = b->IsAwake();
    // A body that has just fallen asleep is written once more, so the object ends at the resting
    // pose; after that it is skipped.
    if (!awake && !pb->wasAwake) continue;
    pb->wasAwake = awake;
    const b2Vec2& p = b->GetPosition();
    Vec2 pos{p.x, p.y};
    float rot = b->GetAngle() * kRad2Deg;
    // Recorded before the object is written, so the next sync does not take this write for a move
    // made by code.
    pb->position = pos;
    pb->rotation = rot;
    Object& o = *pb->object;
    // Physics works in x and y only, so the object's own z is carried over.
    float z = o.LocalPosition().z;
    if (const Object* parent = o.Parent()) {
      pp.Use(parent);
      // Relies on the parent having been written already, as the depth order ensures; otherwise
      // the local pose would be relative to the parent's old place.
      o.SetLocalPosition({pp.Inverse().Apply(pos), z});
      o.SetLocalRotation(rot - pp.rotation);
    } else {
      o.SetLocalPosition({pos, z});
      o.SetLocalRotation(rot);
    }
    // Written from Box2D: it is where its body is. (Its children are not, until written too.)
    pb->syncedAt = Object::TransformClock();
    // Its children's parent pose has just changed.
    if (o.ChildCount() > 0) pp.parent = nullptr;
  }
}

// ---------------------------------------------------------------- contacts

void PhysicsWorld::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider* ca = ColliderOf(*fa);
  Collider* cb = ColliderOf(*fb);
  if (!ca || !cb) return;
  // Runs inside the Box2D step, while the world is locked, so the contact is only recorded here
  // and delivered after the step. Weak pointers let a collider be destroyed in between.
  ContactRecord& r = contacts_.emplace_back();
  r.a = ca->weak_from_this();
  r.b = cb->weak_from_this();
  r.trigger = fa->IsSensor() || fb->IsSensor();
  r.pointCount = 0;
  r.normal = {};
  r.relativeVelocity = {};
  // Sensor contacts have no manifold to read points or a normal from.
  if (r.trigger) return;
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  r.pointCount = std::min(contact->GetManifold()->pointCount, 2);
  for (int i = 0; i < r.pointCount; ++i) r.points[i] = FromB2(wm.points[i]);
  r.normal = FromB2(wm.normal);
  b2Vec2 at = r.pointCount > 0 ? wm.points[0] : fa->GetBody()->GetWorldCenter();
  // Read now because the solver is about to change the velocities. It is B minus A: if A moves at
  // (3, 0) towards a resting B, the value is (-3, 0). The normal likewise runs from A to B.
  r.relativeVelocity = FromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(at) -
                              fa->GetBody()->GetLinearVelocityFromWorldPoint(at));
}

bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  // One lookup is enough, as IgnoreLayerCollision keeps the table symmetric.
  return (layerMask_[LayerIndex(FixtureLayer(*a))] >> LayerIndex(FixtureLayer(*b))) & 1u;
}

void PhysicsWorld::SayGoodbye(b2Joint* joint) {
  // Box2D calls this when a body takes its joint along. The cleared pointer makes Refresh try to
  // connect again.
  if (auto* j = reinterpret_cast<HingeJoint*>(joint->GetUserData().pointer)) j->rt_->joint = nullptr;
}

void PhysicsWorld::SayGoodbye(b2Fixture* fixture) {
  // Keeps DetachCollider and BuildFixture from destroying a fixture that went with its body.
  if (Collider* c = ColliderOf(*fixture)) c->rt_->fixture = nullptr;
}

namespace {
bool Live(const Collider& c) { return c.IsActiveAndEnabled() && c.Box2DFixture(); }
}  // namespace

void PhysicsWorld::DeliverContacts() {
  // Handlers may destroy objects, colliders and joints: nothing here holds
  // Box2D pointers, and both sides are checked before every call.
  for (size_t i = 0; i < contacts_.size(); ++i) {
    // These shared pointers keep both components alive through the two deliveries, even if a
    // handler removes one.
    std::shared_ptr<Component> a = contacts_[i].a.lock();
    std::shared_ptr<Component> b = contacts_[i].b.lock();
    if (!a || !b) continue;
    auto& ca = static_cast<Collider&>(*a);
    auto& cb = static_cast<Collider&>(*b);
    Deliver(ca, cb, contacts_[i], false);
    // The second side gets the normal and relative velocity reversed, so both are told the contact
    // from their own point of view.
    Deliver(cb, ca, contacts_[i], true);
  }
  contacts_.clear();
}

void PhysicsWorld::Deliver(Collider& self, Collider& other, const ContactRecord& r, bool flip) {
  if (!Live(self) || !Live(other)) return;
  Collision collision;
  if (!r.trigger) {
    collision.collider = &other;
    collision.object = &other.object();
    // Looked up at delivery, not at contact time, as an earlier handler may have removed the
    // RigidBody.
    collision.rigidBody = other.rt_->body ? other.rt_->body->rigidBody : nullptr;
    collision.pointCount = r.pointCount;
    for (int i = 0; i < r.pointCount; ++i) collision.points[i] = r.points[i];
    collision.normal = flip ? -r.normal : r.normal;
    collision.relativeVelocity = flip ? -r.relativeVelocity : r.relativeVelocity;
  }
  const auto& components = self.object().Components();
  // Indexed, with the size read again each round, because a handler may add or remove components
  // of this object.
  for (size_t k = 0; k < components.size(); ++k) {
    // Checked before each call: the previous handler may have disabled either collider.
    if (!Live(self) || !Live(other)) return;
    // Keeps the component alive while its own handler runs.
    std::shared_ptr<Component> c = components[k];
    if (!c->IsActiveAndEnabled()) continue;
    if (r.trigger) c->OnTriggerEnter(other);
    else c->OnCollisionEnter(collision);
  }
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::Hits(b2Fixture& f, int layerMask) const {
  if (f.IsSensor() && !queriesHitTriggers) return false;
  return (static_cast<uint32_t>(layerMask) >> LayerIndex(BodyOf(f)->layer)) & 1u;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  std::vector<RaycastHit> hits;
  RaycastAll(origin, direction, distance, hits, layerMask);
  return hits;
}

void PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance, std::vector<RaycastHit>& hits,
                              int layerMask) {
  // The caller's list is emptied even when the cast is refused, so old hits cannot be mistaken for
  // new ones.
  hits.clear();
  if (!Finite(origin) || !Finite(direction) || !std::isfinite(distance)) {
    Warn("physics: ray cast with a value that is not finite");
    return;
  }
  SyncPlaced();
  Vec2 dir = direction.Normalized();
  // Without a length or direction there is no ray, and only shapes holding the origin are
  // reported.
  bool zeroLength = !(distance > 0) || dir == Vec2{};
  // Box2D's ray cast skips shapes that hold the origin: find those first.
  QueryFn inside([&](b2Fixture* x) {
    if (Hits(*x, layerMask) && x->TestPoint(ToB2(origin))) {
      Collider* c = ColliderOf(*x);
      // Such a hit sits at the origin with distance and fraction 0, its normal facing back along
      // the ray.
      hits.push_back({c, &c->object(), origin, -dir, 0, 0});
    }
    return true;
  });
  b2_->QueryAABB(&inside, Around(origin, b2_linearSlop));
  if (zeroLength) return;
  size_t holding = hits.size();
  RayFn ray([&](b2Fixture* x, const b2Vec2& p, const b2Vec2& n, float fraction) {
    // Box2D takes -1 as "ignore this fixture and go on".
    if (!Hits(*x, layerMask)) return -1.0f;
    Collider* c = ColliderOf(*x);
    for (const RaycastHit& h : hits)
      if (h.collider == c) return 1.0f;
    // The direction has unit length, so the fraction converts directly: 0.25 of a 10 m ray is 2.5
    // m.
    hits.push_back({c, &c->object(), FromB2(p), FromB2(n), fraction * distance, fraction});
    return 1.0f;  // keep the whole ray: we want every crossing, not the nearest
  });
  b2_->RayCast(&ray, ToB2(origin), ToB2(origin + dir * distance));
  // Stable, and without the buffer std::stable_sort takes: a ray crosses a few colliders.
  for (size_t i = holding + 1; i < hits.size(); ++i)
    for (size_t j = i; j > holding && hits[j].fraction < hits[j - 1].fraction; --j) std::swap(hits[j], hits[j - 1]);
}

Collider* PhysicsWorld::OverlapPoint(Vec2 point, int layerMask) {
  if (!Finite(point)) {
    Warn("physics: overlap test at a point that is not finite");
    return nullptr;
  }
  SyncPlaced();
  Collider* found = nullptr;
  QueryFn query([&](b2Fixture* x) {
    if (Hits(*x, layerMask) && x->TestPoint(ToB2(point))) {
      found = ColliderOf(*x);
      // Ends the query at the first match; where several colliders overlap, which one is found
      // depends on Box2D's tree.
      return false;
    }
    return true;
  });
  b2_->QueryAABB(&query, Around(point, b2_linearSlop));
  return found;
}

std::vector<Collider*> PhysicsWorld::OverlapCircleAll(Vec2 centre, float radius, int layerMask) {
  std::vector<Collider*> found;
  if (!Finite(centre) || !(radius > 0) || !std::isfinite(radius)) {
    Warn("physics: overlap circle needs a finite centre and a radius > 0 (got %g)", radius);
    return found;
  }
  SyncPlaced();
  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform at;
  at.Set(ToB2(centre), 0);
  QueryFn query([&](b2Fixture* x) {
    // Child index 0 covers the whole shape, since boxes and circles have a single child.
    if (Hits(*x, layerMask) && b2TestOverlap(&circle, 0, x->GetShape(), 0, at, x->GetBody()->GetTransform()))
      found.push_back(ColliderOf(*x));
    return true;
  });
  b2_->QueryAABB(&query, Around(centre, radius));
  return found;
}

}  // namespace hm
