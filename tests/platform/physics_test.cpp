/*
 * Runs the physics components against a live World and compares the outcome with hand-computed
 * motion, with Box2D's own state and with the results of ray and overlap queries. Tests build
 * objects through Body and Wall, change them as game code would, then advance time with Steps,
 * which drives whole frames until enough fixed steps have passed. Several checks deliberately
 * query before the next step, because changes made by code must be visible at once. Contact
 * handlers are exercised by a small component that records what it met and may destroy one side
 * during the callback.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PushField.h"
#include "platform/physics/RigidBody.h"

namespace hm::test {
namespace {

// Gravity the tests expect the world to have, in metres per second squared. No test sets it, so a
// different default would show up as failures here.
constexpr float kG = 9.81f;

class PhysicsTest : public ::testing::Test {
 protected:
  /// Runs 60 Hz frames until n more physics steps of 0.02 s have been taken.
  void Steps(int n) {
    // Counts steps, not frames: a frame of 0.0167 s is shorter than a step of 0.02 s, so some
    // frames take none. Fifty frames would cover only about 41 steps.
    int64_t until = world.time.physicsStepCount + n;
    while (world.time.physicsStepCount < until) world.RunFrame(1.0f / 60);
  }
  // The position is in world space even when a parent is given, and it is set before the
  // components are added. The size is local, so the parent's scale still applies to it.
  Object* Body(const char* name, Vec2 at, Vec2 size = {1, 1}, Object* parent = nullptr) {
    Object* o = world.CreateObject(name, parent);
    o->SetPosition(at);
    o->AddComponent<RigidBody>();
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }
  // Has a collider but no RigidBody, so it stays put and other bodies can land on it.
  Object* Wall(const char* name, Vec2 at, Vec2 size = {1, 1}) {
    Object* o = world.CreateObject(name);
    o->SetPosition(at);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }
  static Vec2 At(const Object* o) { return o->Position().xy(); }

  World world;
  // Bound to the world declared just above. Members are initialised in the order of declaration,
  // so the two must not be swapped.
  PhysicsWorld& physics = PhysicsWorld::Of(world);
};

// ---------------------------------------------------------------- motion and mass

TEST_F(PhysicsTest, FallsByHalfGTSquaredAtRootAndUnderATransformedParent) {
  Object* parent = world.CreateObject("parent");
  // Under this parent the child's world position (8, 10) is local (3.5, -1.5): doubled to (7, -3),
  // turned by 90 degrees to (3, 7), then moved by (5, 3). World down is therefore local -x, and a
  // fall written back without converting would move the child sideways.
  parent->SetLocalPosition({5, 3, 0});
  parent->SetLocalRotation(90);
  parent->SetLocalScale({2, 2});
  Object* rootBox = Body("root", {0, 10});
  Object* childBox = Body("child", {8, 10}, {1, 1}, parent);
  ASSERT_NEAR(At(childBox).x, 8, 1e-4);

  Steps(50);  // one second
  // This is 4.905 m. Box2D updates the velocity before the position, so fifty steps give 9.81 *
  // 0.0004 * 1275 = 5.003 m, about 2% more, which the 3% tolerance allows.
  float expected = 0.5f * kG * 1.0f * 1.0f;
  for (Object* o : {rootBox, childBox}) {
    SCOPED_TRACE(o->name);
    float drop = 10.0f - At(o).y;
    EXPECT_NEAR(drop, expected, 0.03f * expected);
    EXPECT_NEAR(At(o).x, o == rootBox ? 0 : 8, 1e-3);
    EXPECT_NEAR(o->GetComponent<RigidBody>()->Velocity().y, -kG, 0.05f);
  }
}

TEST_F(PhysicsTest, MassFollowsAreaDensityScaleOrTheFixedValue) {
  struct Case {
    const char* name;
    Vec2 size;
    float density;
    Vec2 scale;
    bool autoMass;
    float fixedMass;
    float expected;
  } cases[] = {
      {"unit box", {1, 1}, 1, {1, 1}, true, 0, 1},
      {"2x1 box", {2, 1}, 1, {1, 1}, true, 0, 2},
      {"dense box", {1, 1}, 3, {1, 1}, true, 0, 3},
      {"scaled box", {1, 1}, 1, {2, -3}, true, 0, 6},
      {"fixed mass", {2, 1}, 1, {1, 1}, false, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* o = world.CreateObject(c.name);
    o->SetLocalScale(c.scale);
    auto* rb = o->AddComponent<RigidBody>();
    auto* box = o->AddComponent<BoxCollider>();
    // Set after the components exist, as game code does.
    box->SetSize(c.size);
    box->SetDensity(c.density);
    if (c.autoMass) rb->SetAutoMass(true);
    else rb->SetMass(c.fixedMass);
    EXPECT_NEAR(rb->Mass(), c.expected, 1e-3);
  }

  // A fixed mass keeps the centre where the shapes put it.
  Object* o = world.CreateObject("offset");
  auto* rb = o->AddComponent<RigidBody>();
  // With the default 1 by 1 box this puts the centre of mass at local x = 1. Setting a mass of 4
  // must change the weight without pulling that centre back to the body's origin.
  o->AddComponent<BoxCollider>()->SetOffset({1, 0});
  rb->SetMass(4);
  EXPECT_NEAR(rb->Mass(), 4, 1e-4);
  EXPECT_NEAR(rb->Box2DBody()->GetLocalCenter().x, 1, 1e-4);

  rb->SetAutoMass(true);
  EXPECT_NEAR(rb->Mass(), 1, 1e-4) << "back to density times area";
}

TEST_F(PhysicsTest, DragSlowsABody) {
  Object* free = Body("free", {0, 0});
  Object* dragged = Body("dragged", {0, 5});
  for (Object* o : {free, dragged}) {
    auto* rb = o->GetComponent<RigidBody>();
    rb->SetGravityScale(0);
    rb->SetVelocity({5, 0});
  }
  // Box2D divides the speed by 1 + 0.02 * 2 = 1.04 in each step, so 5 m/s falls to about 0.70
  // after fifty. The bounds also rule out a drag that stops the body or turns it round.
  dragged->GetComponent<RigidBody>()->SetLinearDrag(2);
  Steps(50);
  EXPECT_NEAR(free->GetComponent<RigidBody>()->Velocity().x, 5, 1e-3);
  EXPECT_LT(dragged->GetComponent<RigidBody>()->Velocity().x, 1.0f);
  EXPECT_GT(dragged->GetComponent<RigidBody>()->Velocity().x, 0.0f);
  EXPECT_LT(At(dragged).x, At(free).x);
}

// ---------------------------------------------------------------- settings

/// What a body and its shapes hold, both in the components and in Box2D.
std::vector<float> SettingsSeen(RigidBody& rb, BoxCollider& box, CircleCollider& circle) {
  // The body and both fixtures are dereferenced unchecked, so they must exist when this is called.
  // Reading the component and the Box2D side together exposes a value that was refused in one
  // place but reached the other.
  const b2Body* b = rb.Box2DBody();
  const b2Fixture* fb = box.Box2DFixture();
  const b2Fixture* fc = circle.Box2DFixture();
  // The cast holds because a box collider's shape is a polygon. One corner is enough to reveal a
  // change in either the size or the offset.
  const auto* polygon = static_cast<const b2PolygonShape*>(fb->GetShape());
  return {static_cast<float>(rb.Type()), rb.UsesAutoMass() ? 1.0f : 0.0f, rb.FixedMass(), rb.LinearDrag(),
          rb.AngularDrag(), rb.GravityScale(), rb.Mass(), b->GetLinearDamping(), b->GetAngularDamping(),
          b->GetGravityScale(), b->GetMass(), box.Density(), box.Friction(), box.Bounciness(), box.Offset().x,
          box.Size().x, box.Size().y, fb->GetDensity(), fb->GetFriction(), fb->GetRestitution(),
          polygon->m_vertices[2].x, polygon->m_vertices[2].y, circle.Radius(), fc->GetShape()->m_radius};
}

TEST_F(PhysicsTest, SettersRefuseABadValueAtTheCallWithOneLineAndChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(RigidBody&, BoxCollider&, CircleCollider&)> set;
    const char* logged;  ///< the setting the line names
  } cases[] = {
      {"mass 0", [](RigidBody& rb, BoxCollider&, CircleCollider&) { rb.SetMass(0); }, "mass 0"},
      {"mass < 0", [](RigidBody& rb, BoxCollider&, CircleCollider&) { rb.SetMass(-2); }, "mass -2"},
      {"mass NaN", [](RigidBody& rb, BoxCollider&, CircleCollider&) { rb.SetMass(std::nanf("")); }, "mass"},
      {"linear drag < 0", [](RigidBody& rb, BoxCollider&, CircleCollider&) { rb.SetLinearDrag(-1); }, "linearDrag"},
      {"angular drag infinite",
       [](RigidBody& rb, BoxCollider&, CircleCollider&) { rb.SetAngularDrag(INFINITY); }, "angularDrag"},
      {"gravity scale NaN",
       [](RigidBody& rb, BoxCollider&, CircleCollider&) { rb.SetGravityScale(std::nanf("")); }, "gravityScale"},
      {"no such body type",
       [](RigidBody& rb, BoxCollider&, CircleCollider&) { rb.SetType(static_cast<BodyType>(7)); }, "body type"},
      {"density < 0", [](RigidBody&, BoxCollider& box, CircleCollider&) { box.SetDensity(-1); }, "density"},
      {"friction < 0", [](RigidBody&, BoxCollider& box, CircleCollider&) { box.SetFriction(-0.1f); }, "friction"},
      {"bounciness over 1", [](RigidBody&, BoxCollider& box, CircleCollider&) { box.SetBounciness(1.5f); },
       "bounciness"},
      {"offset not finite",
       [](RigidBody&, BoxCollider& box, CircleCollider&) { box.SetOffset({std::nanf(""), 0}); }, "offset"},
      {"box width 0", [](RigidBody&, BoxCollider& box, CircleCollider&) { box.SetSize({0, 1}); }, "box size"},
      {"radius < 0", [](RigidBody&, BoxCollider&, CircleCollider& circle) { circle.SetRadius(-0.5f); }, "radius"},
  };
  // The name matters: the log line is expected to say which object refused the value.
  Object* o = world.CreateObject("settled");
  auto* rb = o->AddComponent<RigidBody>();
  auto* box = o->AddComponent<BoxCollider>();
  auto* circle = o->AddComponent<CircleCollider>();
  // Values other than the defaults, so that a refusal that fell back to a default would show.
  rb->SetMass(2);
  rb->SetLinearDrag(0.5f);
  rb->SetAngularDrag(0.25f);
  rb->SetGravityScale(0.75f);
  box->SetSize({2, 0.5f});
  box->SetDensity(3);
  box->SetFriction(0.2f);
  box->SetBounciness(0.1f);
  box->SetOffset({0.5f, 0});
  circle->SetRadius(0.3f);
  Steps(1);
  // The list holds settings but neither position nor velocity, since the body keeps falling
  // between the comparisons. Floats are compared exactly, and a NaN that slipped in would differ
  // even from itself.
  const std::vector<float> before = SettingsSeen(*rb, *box, *circle);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    c.set(*rb, *box, *circle);
    const std::string log = testing::internal::GetCapturedStderr();
    // One newline means one line, so a setter that complained twice or stayed silent fails. The
    // capture ends before the next step, so output from the simulation is not counted.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    EXPECT_NE(log.find("\"settled\" refused"), std::string::npos) << log;
    // A bad value could sit in the component until the next sync hands it to Box2D, so the
    // comparison waits for a step.
    Steps(1);
    EXPECT_EQ(SettingsSeen(*rb, *box, *circle), before);
  }
}

TEST_F(PhysicsTest, TheSyncPassesOnOnlyTheSettingsThatWereSet) {
  Object* o = Body("body", {0, 0});
  auto* rb = o->GetComponent<RigidBody>();
  auto* box = o->GetComponent<BoxCollider>();
  rb->SetGravityScale(0);
  Steps(1);
  // Written straight into Box2D, past the setters: a sync that read every setting would undo these.
  b2Body* b = rb->Box2DBody();
  // Box2D now holds 7 and 8 while the components still hold their own values. That difference is
  // what later shows which settings a sync passed on.
  b->SetLinearDamping(7);
  b->SetAngularDamping(8);
  box->Box2DFixture()->SetFriction(0.9f);
  o->SetPosition(Vec2{1, 0});  // a move is synced, the settings are not
  Steps(3);
  EXPECT_EQ(b->GetLinearDamping(), 7);
  EXPECT_EQ(b->GetAngularDamping(), 8);
  EXPECT_FLOAT_EQ(box->Box2DFixture()->GetFriction(), 0.9f);

  // A setting set again, even to its own value, is passed on alone.
  rb->SetLinearDrag(rb->LinearDrag());
  Steps(1);
  // The component's drag was still 0, as the 7 was written past it, so setting it to itself sends
  // 0. The angular damping of 8 shows that its neighbour was not sent along.
  EXPECT_EQ(b->GetLinearDamping(), 0);
  EXPECT_EQ(b->GetAngularDamping(), 8);
  EXPECT_FLOAT_EQ(box->Box2DFixture()->GetFriction(), 0.9f) << "the shape was not made again";

  // A collider's setting makes its shape again, from all of its settings, and leaves the body's alone.
  box->SetBounciness(0.5f);
  Steps(1);
  // The new shape takes 0.4, the friction the component holds, in place of the 0.9 written into
  // the old fixture. A remade shape has a new fixture, so the test fetches it anew at each use and
  // does not keep a pointer; the body pointer b stays in use throughout.
  EXPECT_FLOAT_EQ(box->Box2DFixture()->GetFriction(), 0.4f);
  EXPECT_FLOAT_EQ(box->Box2DFixture()->GetRestitution(), 0.5f);
  EXPECT_EQ(b->GetAngularDamping(), 8);

  // A new scale makes the shape again too.
  box->Box2DFixture()->SetFriction(0.9f);
  o->SetLocalScale({2, 2});
  Steps(1);
  EXPECT_FLOAT_EQ(box->Box2DFixture()->GetFriction(), 0.4f);
  // The scaled box covers 2 by 2 at density 1, so the automatic mass has to follow the new shape.
  EXPECT_NEAR(rb->Mass(), 4, 1e-4);
}

TEST_F(PhysicsTest, SimulatedOffFreezesAndHidesFromQueries) {
  Object* o = Body("frozen", {0, 5});
  auto* rb = o->GetComponent<RigidBody>();
  rb->SetSimulated(false);
  Steps(25);
  // Exact equality is meant: a body that is not simulated must not drift at all, not even by
  // rounding.
  EXPECT_EQ(At(o).y, 5);
  EXPECT_TRUE(physics.RaycastAll({0, 10}, {0, -1}, 20).empty());
  EXPECT_EQ(physics.OverlapPoint({0, 5}), nullptr);

  rb->SetSimulated(true);
  // No step lies between switching the body on and this query, so the change has to reach queries
  // immediately.
  ASSERT_EQ(physics.RaycastAll({0, 10}, {0, -1}, 20).size(), 1u);
  Steps(25);
  // Half a second of free fall is about 1.2 m, which takes the box from 5 to roughly 3.8.
  EXPECT_LT(At(o).y, 4.5f);
}

TEST_F(PhysicsTest, DisabledColliderHasNoContactsAndNoHits) {
  Wall("floor", {0, 0}, {10, 1});
  Object* o = Body("box", {0, 2});
  auto* box = o->GetComponent<BoxCollider>();
  box->SetEnabled(false);
  // The ray starts at y = 10 and ends at 2.1. It gets inside the box, which spans 1.5 to 2.5, but
  // stops short of the floor's top at 0.5, so only the box could be counted.
  EXPECT_TRUE(physics.RaycastAll({0, 10}, {0, -1}, 7.9f).empty());
  Steps(50);
  EXPECT_LT(At(o).y, 0.0f) << "falls through the floor";

  o->SetPosition(Vec2{0, 2});
  // After a second of falling the body moves at nearly 10 m/s. Clearing that makes the second drop
  // start from rest like the first.
  o->GetComponent<RigidBody>()->SetVelocity({0, 0});
  box->SetEnabled(true);
  EXPECT_EQ(physics.RaycastAll({0, 10}, {0, -1}, 7.9f).size(), 1u);
  Steps(50);
  // Half the floor's height plus half the box's puts the resting centre at 1.
  EXPECT_NEAR(At(o).y, 1.0f, 0.05f) << "rests on the floor";
}

TEST_F(PhysicsTest, RemovingTheRigidBodyLeavesAStaticCollider) {
  Object* o = Body("box", {0, 5});
  Steps(10);
  // Taken before the RigidBody is destroyed, so that any movement afterwards shows as a
  // difference.
  float y = At(o).y;
  world.Destroy(o->GetComponent<RigidBody>());
  Steps(25);
  EXPECT_EQ(At(o).y, y);
  auto hits = physics.RaycastAll({0, 10}, {0, -1}, 20);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].object, o);
  // The collider outlives the body it was attached to, and must not keep pointing at it.
  EXPECT_EQ(hits[0].collider->AttachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, CodeMovesReachBox2D) {
  Object* parent = world.CreateObject("parent");
  Object* o = Body("box", {0, 0}, {1, 1}, parent);
  o->GetComponent<RigidBody>()->SetGravityScale(0);
  Steps(1);
  // The parent is still at the origin, unturned, so this also makes the child's local position (3,
  // 4), which the next part relies on.
  o->SetPosition(Vec2{3, 4});
  Steps(1);
  EXPECT_NEAR(o->GetComponent<RigidBody>()->Box2DBody()->GetPosition().x, 3, 1e-4);
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalRotation(90);
  Steps(1);
  b2Body* b = o->GetComponent<RigidBody>()->Box2DBody();
  // Turning local (3, 4) by 90 degrees gives (-4, 3), and the parent's shift of 10 makes it (6,
  // 3). Only the parent was touched, so the sync has to notice a move the child inherited.
  EXPECT_NEAR(b->GetPosition().x, 6, 1e-4);
  EXPECT_NEAR(b->GetPosition().y, 3, 1e-4);
  EXPECT_NEAR(b->GetAngle(), kPi / 2, 1e-4);
  EXPECT_NEAR(At(o).x, 6, 1e-4) << "and the object stays where code put it";

  Object* k = Body("kinematic", {0, 0});
  auto* krb = k->GetComponent<RigidBody>();
  krb->SetType(BodyType::Kinematic);
  // Covering 1 m within one 0.02 s step takes a speed of 50 m/s. Left in place, that speed would
  // carry the body on in the following steps, hence the check that the velocity is zero again.
  krb->MovePosition({1, 0});
  Steps(1);
  EXPECT_NEAR(At(k).x, 1, 1e-4);
  EXPECT_EQ(krb->Velocity(), Vec2{}) << "the glide lasts one step";
}

// Queries between steps look only at the bodies code placed or moved to another layer, yet
// must see those at once: a blade's ray cast in the frame a stickman was put or cut.
TEST_F(PhysicsTest, QueriesBetweenStepsSeeWhatCodePlacedAndRelayered) {
  Object* parent = world.CreateObject("parent");
  Object* placed = Body("placed", {-20, 0}, {1, 1}, parent);
  Object* cut = Body("cut", {3, 0});
  for (Object* o : {placed, cut}) o->GetComponent<RigidBody>()->SetGravityScale(0);
  Steps(1);
  // The ray covers x from -5 to 5, so the body at 3 is hit and the one at -20 is not.
  EXPECT_EQ(physics.RaycastAll({-5, 0}, {1, 0}, 10).size(), 1u) << "only the cut one lies on the ray";

  parent->SetPosition(Vec2{20, 0});  // the child follows its parent to x 0
  cut->layer = 8;
  // The mask has a set bit for each layer to include, so this one leaves out layer 8 alone. No
  // step has run since the two changes, and a query on stale Box2D data would return the cut body
  // instead.
  const auto hits = physics.RaycastAll({-5, 0}, {1, 0}, 10, ~(1 << 8));
  ASSERT_EQ(hits.size(), 1u) << "the placed one is on the ray, the cut one is on a masked layer";
  EXPECT_EQ(hits[0].object, placed);
  // The ray meets the left face of a 1 m box centred at x = 0.
  EXPECT_NEAR(hits[0].point.x, -0.5f, 1e-4);

  Steps(3);
  EXPECT_NEAR(At(placed).x, 0, 1e-4) << "and Box2D keeps it there";
  EXPECT_NEAR(At(cut).x, 3, 1e-4) << "a body nobody moves stays where Box2D has it";
}

// ---------------------------------------------------------------- joints

class HingeTest : public PhysicsTest {
 protected:
  void SetUp() override {
    // The two unit boxes touch at x = 0.5. The anchor is local to a, so the pin sits on that
    // shared edge, which is (-0.5, 0) as seen from b. PinGap relies on both numbers.
    a = Body("a", {0, 5});
    b = Body("b", {1, 5});
    hinge = a->AddComponent<HingeJoint>();
    // A handle instead of a pointer, so the hinge can find out that the other body is gone.
    hinge->connectedBody = b->GetComponent<RigidBody>()->HandleOf<RigidBody>();
    hinge->anchor = {0.5f, 0};
  }
  /// How far apart the two pins are, metres.
  float PinGap() const {
    // Measured in Box2D's own coordinates, and both bodies must still exist, so it cannot be used
    // once one has been destroyed.
    b2Body* ba = a->GetComponent<RigidBody>()->Box2DBody();
    b2Body* bb = b->GetComponent<RigidBody>()->Box2DBody();
    return (ba->GetWorldPoint({0.5f, 0}) - bb->GetWorldPoint({-0.5f, 0})).Length();
  }
  void PullApart() {
    // The bodies part at 10 m/s in total, so unjoined they would be several metres apart after the
    // 30 steps the tests run.
    a->GetComponent<RigidBody>()->SetVelocity({-5, 0});
    b->GetComponent<RigidBody>()->SetVelocity({5, 0});
  }
  Object* a = nullptr;
  Object* b = nullptr;
  HingeJoint* hinge = nullptr;
};

TEST_F(HingeTest, HoldsUntilTheJointIsDestroyed) {
  Steps(1);
  ASSERT_TRUE(hinge->IsConnected());
  PullApart();
  Steps(30);
  EXPECT_LT(PinGap(), 0.05f);
  // Falling for 0.6 s is worth about 1.8 m. It shows that the hinge holds the pair together
  // without pinning it to the world.
  EXPECT_LT(At(a).y, 4.0f) << "they fall together";

  world.Destroy(hinge);
  Steps(1);
  // The joint has used up the first pull, so the bodies need a new one. The step before it lets
  // the removal take effect first.
  PullApart();
  Steps(30);
  EXPECT_GT(PinGap(), 1.0f);
}

TEST_F(HingeTest, DestroyingOneBodyReleasesTheOther) {
  Steps(1);
  world.Destroy(b);
  Steps(1);
  EXPECT_FALSE(hinge->IsConnected());
  a->GetComponent<RigidBody>()->SetVelocity({-5, 0});
  Steps(25);
  // Half a second at -5 m/s gives about -2.5 m, which the body reaches only if nothing holds it
  // back.
  EXPECT_LT(At(a).x, -2.0f);
  EXPECT_EQ(physics.BodyCount(), 1u);
}

TEST_F(HingeTest, WaitsForABodyMadeLater) {
  Object* late = world.CreateObject("late");
  // While the object is inactive its body cannot be joined, though the handle to it is already
  // valid.
  late->SetActive(false);
  late->SetPosition(Vec2{-1, 5});
  late->AddComponent<BoxCollider>();
  auto* lateBody = late->AddComponent<RigidBody>();
  hinge->connectedBody = lateBody->HandleOf<RigidBody>();
  // More than one step, so that a hinge which gave up after its first failed attempt would fail
  // the later check.
  Steps(2);
  EXPECT_FALSE(hinge->IsConnected());
  late->SetActive(true);
  Steps(1);
  ASSERT_TRUE(hinge->IsConnected());
  EXPECT_EQ(hinge->Box2DJoint()->GetBodyB(), lateBody->Box2DBody());
}

TEST_F(PhysicsTest, EachInstanceOfATemplateJoinsItsOwnPieces) {
  Object* rag = world.CreateTemplate("rag");
  Object* ta = world.CreateObject("a", rag);
  Object* tb = world.CreateObject("b", rag);
  tb->SetLocalPosition({1, 0, 0});
  for (Object* piece : {ta, tb}) {
    piece->AddComponent<RigidBody>();
    piece->AddComponent<BoxCollider>();
  }
  auto* th = ta->AddComponent<HingeJoint>();
  // This handle refers to the template's own b. Instantiating must redirect it to the b within the
  // same copy, or every copy would be tied to a piece that has no body.
  th->connectedBody = tb->GetComponent<RigidBody>()->HandleOf<RigidBody>();
  th->anchor = {0.5f, 0};

  Object* first = world.Instantiate(*rag, {0, 10, 0}, 0);
  Object* second = world.Instantiate(*rag, {20, 10, 0}, 0);
  Steps(1);
  for (Object* copy : {first, second}) {
    auto* h = copy->Find("a")->GetComponent<HingeJoint>();
    ASSERT_TRUE(h->IsConnected());
    // Body A is the one that carries the hinge and body B the connected one. Comparing both
    // against pieces of the same copy catches a joint that crosses between the two instances.
    EXPECT_EQ(h->Box2DJoint()->GetBodyA(), copy->Find("a")->GetComponent<RigidBody>()->Box2DBody());
    EXPECT_EQ(h->Box2DJoint()->GetBodyB(), copy->Find("b")->GetComponent<RigidBody>()->Box2DBody());
  }
  EXPECT_EQ(ta->GetComponent<RigidBody>()->Box2DBody(), nullptr) << "templates stay out of the physics";
  // Two copies of two pieces each; the template adds none.
  EXPECT_EQ(physics.BodyCount(), 4u);

  // A copy of a live body gets a body of its own.
  Object* again = world.Instantiate(*first->Find("b"));
  Steps(1);
  EXPECT_NE(again->GetComponent<RigidBody>()->Box2DBody(), first->Find("b")->GetComponent<RigidBody>()->Box2DBody());
  EXPECT_NE(again->GetComponent<RigidBody>()->Box2DBody(), nullptr);
}

// ---------------------------------------------------------------- queries

TEST_F(PhysicsTest, RayHitsEveryColliderNearestFirst) {
  Wall("far", {8, 0});
  Wall("near", {2, 0});
  Wall("middle", {5, 0});
  Object* hidden = Wall("hidden", {11, 0});
  hidden->layer = 3;

  // The direction has length 2 while the ray length is given as 20, so the direction must be
  // normalised for the distances to come out in metres.
  auto hits = physics.RaycastAll({0, 0}, {2, 0}, 20);
  ASSERT_EQ(hits.size(), 4u);
  const char* names[] = {"near", "middle", "far", "hidden"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(hits[i].object->name, names[i]);
    // The near face of a wall lies half a metre before its centre, giving 1.5, 4.5, 7.5 and 10.5.
    // The walls were created in another order, so creation order cannot pass for distance order.
    EXPECT_NEAR(hits[i].distance, 1.5f + 3 * i, 0.02f);
    EXPECT_NEAR(hits[i].fraction, hits[i].distance / 20, 1e-4);
    EXPECT_NEAR(hits[i].point.x, hits[i].distance, 0.02f);
    EXPECT_EQ(hits[i].normal, (Vec2{-1, 0}));
  }
  EXPECT_EQ(physics.RaycastAll({0, 0}, {1, 0}, 20, ~(1 << 3)).size(), 3u) << "layer mask";
  // Faces at 1.5 and 4.5 are within reach, while the one at 7.5 is not.
  EXPECT_EQ(physics.RaycastAll({0, 0}, {1, 0}, 5).size(), 2u) << "stops at its length";
}

TEST_F(PhysicsTest, RayStartingInsideReportsThatColliderFirst) {
  Wall("near", {2, 0});
  Wall("middle", {5, 0});
  Wall("far", {8, 0});

  // The start lies inside the middle wall, which spans 4.5 to 5.5, and the near wall is behind it.
  // That leaves the middle one at distance 0 and the far one at 7.5 - 5.2 = 2.3.
  auto hits = physics.RaycastAll({5.2f, 0}, {1, 0}, 20);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].object->name, "middle");
  EXPECT_EQ(hits[0].distance, 0);
  EXPECT_EQ(hits[0].point, (Vec2{5.2f, 0}));
  EXPECT_EQ(hits[1].object->name, "far");
  EXPECT_NEAR(hits[1].distance, 2.3f, 0.02f);

  // A ray with no length or no direction shrinks to a point test: it reports the collider around
  // its start and nothing further along.
  for (auto [direction, distance] : {std::pair{Vec2{1, 0}, 0.0f}, std::pair{Vec2{}, 20.0f}}) {
    auto only = physics.RaycastAll({5.2f, 0}, direction, distance);
    ASSERT_EQ(only.size(), 1u);
    EXPECT_EQ(only[0].object->name, "middle");
  }
  EXPECT_TRUE(physics.RaycastAll({3.5f, 0}, {1, 0}, 0).empty());
  EXPECT_EQ(physics.OverlapPoint({8.4f, 0.4f})->AttachedObject()->name, "far");
  // The circle reaches from 2.4 to 4.6, just past the near wall's face at 2.5 and the middle
  // wall's at 4.5.
  EXPECT_EQ(physics.OverlapCircleAll({3.5f, 0}, 1.1f).size(), 2u);
}

TEST_F(PhysicsTest, CircleFollowsTheWorldScale) {
  struct Case {
    const char* name;
    Vec2 parentScale, ownScale;
    float rayHeight;  // in unscaled radii
    bool hit;
  } cases[] = {
      {"scaled 2, inside", {1, 1}, {2, 2}, 1.5f, true},
      {"scaled 2, outside", {1, 1}, {2, 2}, 2.5f, false},
      {"parent scaled 2", {2, 2}, {1, 1}, 1.5f, true},
      {"wider than tall uses the larger", {1, 1}, {2, 0.5f}, 1.5f, true},
      {"unscaled", {1, 1}, {1, 1}, 1.5f, false},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Circles stand 10 m apart and a ray runs from 5 m before its circle to 5 m behind it, so
    // earlier cases cannot add hits.
    x += 10;
    Object* parent = world.CreateObject("parent");
    parent->SetLocalPosition({x, 0, 0});
    parent->SetLocalScale(c.parentScale);
    Object* head = world.CreateObject("head", parent);
    head->SetLocalScale(c.ownScale);
    head->AddComponent<CircleCollider>()->SetRadius(0.5f);
    EXPECT_EQ(physics.RaycastAll({x - 5, c.rayHeight * 0.5f}, {1, 0}, 10).size(), c.hit ? 1u : 0u);
  }

  Object* head = world.CreateObject("head");
  head->SetLocalScale({2, 2});
  head->AddComponent<CircleCollider>();
  ASSERT_EQ(physics.RaycastAll({-5, 0.75f}, {1, 0}, 10).size(), 1u);
  // The same ray at 0.75 is inside the radius of 1 but outside 0.5, so a shape left at the old
  // scale would still be hit.
  head->SetLocalScale({1, 1});
  EXPECT_TRUE(physics.RaycastAll({-5, 0.75f}, {1, 0}, 10).empty()) << "a scale change rebuilds the shape";
}

// ---------------------------------------------------------------- contacts

std::vector<std::string> g_events;

/// Logs contacts and reacts to the first one as told.
class Reactor final : public ComponentOf<Reactor> {
 public:
  enum class Act { Nothing, DestroyOther, DestroyOwnCollider };
  Act act = Act::Nothing;
  int count = 0;
  Collision last;
  void OnTriggerEnter(Collider& other) override { React(other); }
  void OnCollisionEnter(const Collision& c) override {
    // Kept as a copy because the test reads it long after the handler has returned.
    last = c;
    React(*c.collider);
  }

 private:
  void React(Collider& other) {
    ++count;
    // Logged before anything is destroyed, while both names can still be read.
    g_events.push_back(object().name + " met " + other.AttachedObject()->name);
    if (act == Act::DestroyOther) world().Destroy(other.AttachedObject());
    if (act == Act::DestroyOwnCollider) world().Destroy(GetComponent<Collider>());
  }
};

TEST_F(PhysicsTest, HandlersMayDestroyWhatTheyTouch) {
  struct Case {
    const char* name;
    bool trigger;
    Reactor::Act act;
    bool reactorOnFloor;
  } cases[] = {
      {"trigger destroys the visitor", true, Reactor::Act::DestroyOther, true},
      {"collision destroys the visitor", false, Reactor::Act::DestroyOther, true},
      {"visitor destroys the floor", false, Reactor::Act::DestroyOther, false},
      {"trigger destroys its own collider", true, Reactor::Act::DestroyOwnCollider, true},
      {"visitor destroys its own collider", false, Reactor::Act::DestroyOwnCollider, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The event list is shared by the cases, whereas the world is new for each one, so only the
    // list needs clearing.
    g_events.clear();
    World w;
    Object* floor = w.CreateObject("floor");
    auto* floorBox = floor->AddComponent<BoxCollider>();
    floorBox->SetSize({10, 1});
    floorBox->SetTrigger(c.trigger);
    Object* box = w.CreateObject("box");
    box->SetPosition(Vec2{0, 2});
    box->AddComponent<RigidBody>();
    box->AddComponent<BoxCollider>();
    Reactor* actor = (c.reactorOnFloor ? floor : box)->AddComponent<Reactor>();
    // The witness sits on the other object and does nothing but record. It is held by a handle
    // because the actor may destroy the object it belongs to.
    Handle<Reactor> witness = (c.reactorOnFloor ? box : floor)->AddComponent<Reactor>()->HandleOf<Reactor>();
    actor->act = c.act;
    // Comes after the actor on the same object: by then one side is gone.
    Reactor* late = actor->object().AddComponent<Reactor>();
    // Null means the actor removes its own collider and both objects survive, which decides which
    // of the checks below apply.
    Object* victim = c.act == Reactor::Act::DestroyOther ? (c.reactorOnFloor ? box : floor) : nullptr;
    Handle<Object> victimHandle = victim ? victim->GetHandle() : Handle<Object>();
    Handle<Collider> ownCollider = actor->GetComponent<Collider>()->HandleOf<Collider>();

    int64_t touchedAtStep = -1;
    // The box falls 1 m before it touches, about 0.45 s or 27 frames, so 120 frames leave ample
    // room. The loop stops right after the frame of the contact, so the handles are tested before
    // another frame could do the clean-up.
    for (int frame = 0; frame < 120 && touchedAtStep < 0; ++frame) {
      w.RunFrame(1.0f / 60);
      if (actor->count > 0) touchedAtStep = w.time.physicsStepCount;
    }
    ASSERT_GE(touchedAtStep, 0) << "the box reached the floor";
    if (victim) {
      EXPECT_FALSE(victimHandle) << "gone at the end of that frame";
    } else {
      EXPECT_FALSE(ownCollider) << "the collider is gone at the end of that frame";
    }
    // A further second gives a repeated or delayed delivery time to show up.
    for (int frame = 0; frame < 60; ++frame) w.RunFrame(1.0f / 60);
    EXPECT_EQ(actor->count, 1) << "delivered once";
    EXPECT_EQ(late->count, 0) << "not delivered once a side is gone";
    ASSERT_FALSE(g_events.empty());
    std::string actorEvent = actor->object().name + " met";
    // The witness may hear of the contact before the actor does, but not after it, so the last
    // event has to be the actor's.
    EXPECT_EQ(g_events.back().substr(0, actorEvent.size()), actorEvent) << "nothing reaches a side that is gone";
    if (witness) {
      EXPECT_LE(witness->count, 1);
    }
    // Here the visitor has lost its own collider and the floor is solid, so falling through is
    // what shows that the shape has left Box2D.
    if (!victim && !c.trigger) {
      EXPECT_LT(box->Position().y, 0.0f) << "nothing holds it up any more";
    }
  }
}

TEST_F(PhysicsTest, CollisionTellsTheOtherSideAndHowTheyMet) {
  Object* floor = Wall("floor", {0, 0}, {10, 1});
  Object* box = Body("box", {0, 2});
  auto* boxSide = box->AddComponent<Reactor>();
  auto* floorSide = floor->AddComponent<Reactor>();
  Steps(50);
  ASSERT_EQ(boxSide->count, 1);
  ASSERT_EQ(floorSide->count, 1);
  const Collision& c = boxSide->last;
  EXPECT_EQ(c.object, floor);
  EXPECT_EQ(c.rigidBody, nullptr);
  // A flat face landing on a flat face touches at two points, and they lie at the floor's top, y =
  // 0.5.
  EXPECT_EQ(c.pointCount, 2);
  EXPECT_NEAR(c.points[0].y, 0.5f, 0.05f);
  EXPECT_NEAR(c.normal.y, -1, 1e-4) << "from the box towards the floor";
  // The velocity is the other side's minus one's own. After a 1 m fall the box moves at about
  // -4.4, so it sees the floor at +4.4 and the floor sees the box at -4.4.
  EXPECT_GT(c.relativeVelocity.y, 3.0f);
  EXPECT_EQ(floorSide->last.object, box);
  EXPECT_EQ(floorSide->last.rigidBody, box->GetComponent<RigidBody>());
  EXPECT_NEAR(floorSide->last.normal.y, 1, 1e-4);
  EXPECT_LT(floorSide->last.relativeVelocity.y, -3.0f);
}

TEST_F(PhysicsTest, IgnoredLayerPairsPassThrough) {
  Object* floor = Wall("floor", {0, 0}, {10, 1});
  floor->layer = 1;
  Object* box = Body("box", {0, 2});
  box->layer = 2;
  physics.IgnoreLayerCollision(1, 2);
  // Set as (1, 2) and read as (2, 1): the order within a pair does not matter.
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(2, 1));
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(1, 1));
  Steps(50);
  EXPECT_LT(At(box).y, -1.0f);

  // At x = 3 it is still above the floor, which spans -5 to 5, and it stays on the default layer,
  // so the ignored pair must not affect it.
  Object* other = Body("other", {3, 2});
  Steps(50);
  EXPECT_NEAR(At(other).y, 1.0f, 0.05f) << "layer 0 still lands";
  // The body is already resting on the floor, so the change has to end an existing contact as well
  // as prevent new ones.
  other->layer = 2;
  Steps(50);
  EXPECT_LT(At(other).y, -1.0f) << "a layer change made at run time counts";

  physics.IgnoreLayerCollision(1, 2, false);
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(1, 2));
  physics.IgnoreLayerCollision(1, 40);  // refused, logged
}

TEST_F(PhysicsTest, PushFieldPushesAwayUntilRemoved) {
  Object* bomb = world.CreateObject("bomb");
  auto* field = bomb->AddComponent<PushField>();
  field->radius = 3;
  field->strength = 20;
  Object* near = Body("near", {1, 0});
  Object* far = Body("far", {-5, 0});
  for (Object* o : {near, far}) o->GetComponent<RigidBody>()->SetGravityScale(0);

  Steps(10);
  auto* rb = near->GetComponent<RigidBody>();
  EXPECT_GT(rb->Velocity().x, 0.5f);
  EXPECT_NEAR(rb->Velocity().y, 0, 1e-4);
  // Even its nearest face, at x = -4.5, is outside the radius of 3. Exact zero means it received
  // no push at all, not merely a weak one.
  EXPECT_EQ(far->GetComponent<RigidBody>()->Velocity(), Vec2{});

  world.Destroy(field);
  // This step lets the removal take effect before the reference speed is read. With neither
  // gravity nor drag acting, any later change in speed would have to come from the field.
  Steps(1);
  Vec2 coasting = rb->Velocity();
  Steps(10);
  EXPECT_NEAR(rb->Velocity().x, coasting.x, 1e-4);
}

}  // namespace
}  // namespace hm::test
