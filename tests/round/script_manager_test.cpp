/*
 * Follows a stickman from its template to its removal: its structure, the reaction to cuts, its
 * lifetime, the blue kind's hold on the spawners, slow motion and the debug kick. The tests launch
 * copies of the templates and set the sliced flag or call the parts directly instead of moving a
 * blade. The reaction to a cut comes with a later physics step, so frames have to run between a
 * cut and the look at its effects. Time is counted on the world's scaled clock, which slow motion
 * holds back and a pause stops.
 */
#include <gtest/gtest.h>

#include "platform/services/Application.h"

#include <cmath>

#include "content/PlayField.h"
#include "content/StickmanTemplates.h"
#include "missions/Missions.h"
#include "platform/core/World.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/SpriteRenderer.h"
#include "round/Mode_1.h"
#include "round/Spawner.h"
#include "round/ScriptManager.h"
#include "round/StickPart.h"
#include "round/Tags.h"
#include "round/TouchDetect.h"

#include "support/case_name.h"
#include "support/play_field.h"
#include "support/scene_fixture.h"

namespace hm::test {
namespace {

/// A play field with physics, the stickman templates (each part wearing a
/// sprite renderer so darkening shows) and a Mode_1 with its target points.
class StickmanTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    world.random.Seed(11);
    PhysicsWorld::Of(world);
    StickmanTemplatesDef def;
    def.dress = [](Object& part, Stick, StickmanKind) { part.AddComponent<SpriteRenderer>(); };
    templates = StickmanTemplates::Build(world, def);
    BuildTargets(world);
  }

  ScriptManager* Launch(Object* tmpl, Vec2 at = {0, PlayField::kSpawnerY}) {
    Object* o = world.Instantiate(*tmpl, Vec3(at), 0);
    return o->GetComponent<ScriptManager>();
  }
  /// Runs frames until that much scaled time has passed.
  void ScaledSeconds(double s) {
    // The end is set on the scaled clock, so at a time scale of 0.3 one such second takes about
    // 3.3 s of frames. The clock must be running: at scale 0 the end would never come.
    double end = world.time.time + s;
    while (world.time.time < end) world.RunFrame(kFrame);
  }

  StickmanTemplates::Set templates;
};

TEST_F(StickmanTest, TemplateHasTheFixedStructure) {
  for (Object* t : {templates.ordinary, templates.ghost, templates.blue, templates.rain}) {
    ASSERT_NE(t->GetComponent<ScriptManager>(), nullptr) << t->name;
    ASSERT_EQ(t->ChildCount(), 11) << t->name;
    EXPECT_EQ(t->GetChild(0)->GetComponent<StickPart>()->GetStick(), Stick::head);
    EXPECT_NE(t->GetChild(0)->GetChild(0), nullptr) << "face overlay";
    EXPECT_FALSE(t->GetChild(0)->GetChild(0)->ActiveSelf());
    int jointless = 0;
    for (int i = 0; i < 11; ++i) {
      Object* part = t->GetChild(i);
      EXPECT_EQ(part->tag, kMeatTag);
      EXPECT_NE(part->GetComponent<RigidBody>(), nullptr);
      EXPECT_NE(part->Find("Sliced"), nullptr);
      if (!part->GetComponent<HingeJoint>()) ++jointless;
    }
    // One part without a hinge leaves ten with one, just enough to tie all eleven together.
    EXPECT_EQ(jointless, 1) << t->name;
  }
  EXPECT_EQ(world.FindTemplate("StickmanRain"), templates.rain);
}

TEST_F(StickmanTest, CutsBeforeTheNextStepReactOnce) {
  ScriptManager* a = Launch(templates.ordinary);
  // The second stickman shows that the reaction is counted for each stickman and not once for the
  // whole step.
  ScriptManager* b = Launch(templates.ordinary, {2, PlayField::kSpawnerY});
  Frames(3);
  ASSERT_EQ(a->object().GetChild(3)->GetComponents<TouchDetect>().size(), 1u);
  for (int i = 0; i < 3; ++i) {
    // Damage brings the score and the flag brings the reaction; setting the flag three times
    // before the step must still count as one.
    a->object().GetChild(i)->GetComponent<TouchDetect>()->Damage();
    a->sliced = true;
  }
  b->sliced = true;
  EXPECT_EQ(Missions::countAnnihilation, 0) << "the reaction waits for the physics step";
  Frames(2);
  EXPECT_EQ(Missions::countAnnihilation, 2) << "one per stickman, however many cuts";
  EXPECT_EQ(Missions::countAllAnnihilation, 2);
  // Three Damage calls on the first stickman; the second was only flagged and adds no score.
  EXPECT_EQ(Mode_1::score, 3);
  // Flagging it once more after the reaction must not start another.
  a->sliced = true;
  Frames(30);
  EXPECT_EQ(Missions::countAnnihilation, 2);
}

// One kind under one time setting, with its lifetime in scaled seconds.
struct LifetimeCase {
  const char* name;
  StickmanKind kind;
  float timeScale, fixedStep;
  double lifetime;
};

class LifetimeTest : public StickmanTest, public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(LifetimeTest, LivesItsScaledLifetime) {
  const LifetimeCase c = GetParam();
  Object* tmpl = c.kind == StickmanKind::ghost ? templates.ghost : templates.ordinary;
  Handle<Object> root = Launch(tmpl)->object().GetHandle();
  // The lifetime does not change with the time scale: at 0.3 the ordinary stickman still lives
  // 16.8 scaled seconds, which are 56 s of frames.
  world.SetTimeSettings(c.timeScale, c.fixedStep);
  double born = world.time.time;
  // Looks 0.1 s before and 0.1 s after the expected end, for example at 16.7 and 16.9 s.
  ScaledSeconds(c.lifetime - 0.1);
  EXPECT_TRUE(root) << "gone early, after " << world.time.time - born << " s";
  ScaledSeconds(0.2);
  EXPECT_FALSE(root) << "still there after " << world.time.time - born << " s";
}

INSTANTIATE_TEST_SUITE_P(Kinds, LifetimeTest,
                         ::testing::Values(LifetimeCase{"ordinary", StickmanKind::ordinary, 1, 0.02f, 16.8},
                                           LifetimeCase{"ghost", StickmanKind::ghost, 1, 0.02f, 23.0},
                                           LifetimeCase{"ordinary_slowed", StickmanKind::ordinary, 0.3f, 0.005f, 16.8}),
                         CaseName());

TEST_F(StickmanTest, BlueCutPausesSpawningUntilEightSecondsAfterCreation) {
  ScriptManager* blue = Launch(templates.blue);
  Handle<Object> root = blue->object().GetHandle();
  Frames(1);
  EXPECT_FALSE(Spawner::notBlueStickman) << "a live blue stickman holds back the next";
  ScaledSeconds(2);
  blue->sliced = true;
  blue->EnableBlur();
  Frames(2);
  EXPECT_TRUE(Spawner::pause);
  EXPECT_EQ(blue->object().GetChild(0)->LocalScale(), (Vec2{1, 1})) << "no big head for blue";
  EXPECT_EQ(blue->object().GetChild(4)->GetComponent<SpriteRenderer>()->color, Color::White())
      << "a blue stickman is never darkened";
  // The stickman was launched before this test ran its first frame, so the world's time is also
  // its age. The looks fall at about 7.95 and 8.05 s, although the cut came 2 s after launch: the
  // release counts from creation, not from the cut.
  ScaledSeconds(8.0 - world.time.time - 0.05);
  EXPECT_TRUE(Spawner::pause);
  ScaledSeconds(0.1);
  EXPECT_FALSE(Spawner::pause) << "released 8 s after creation, at " << world.time.time;
  // The pause is over, but the cut stickman still exists, so the next blue one is held back until
  // it is removed.
  EXPECT_FALSE(Spawner::notBlueStickman);
  ScaledSeconds(9);
  EXPECT_FALSE(root);
  EXPECT_TRUE(Spawner::notBlueStickman) << "its removal lets the ramp add another";
}

TEST_F(StickmanTest, DarkeningShowsOverlaysOnOrdinaryStickmen) {
  ScriptManager* sm = Launch(templates.ordinary);
  Frames(2);
  Object* arm = sm->object().GetChild(3);
  EXPECT_FALSE(arm->Find("Sliced")->ActiveSelf());
  arm->GetComponent<StickPart>()->Slice();
  EXPECT_EQ(arm->GetComponent<SpriteRenderer>()->color, ScriptManager::kDarkened);
  EXPECT_TRUE(arm->Find("Sliced")->ActiveSelf());
}

class SlowMoTest : public StickmanTest {
 protected:
  // Starts the routine directly, since a cut slows time only by chance. The new settings must be
  // in force as soon as StartRoutine returns, before another frame runs.
  ScriptManager* StartSlowMo() {
    ScriptManager* sm = Launch(templates.ordinary);
    Frames(2);
    sm->StartRoutine(sm->SlowMo());
    EXPECT_FLOAT_EQ(world.time.timeScale, 0.3f);
    EXPECT_FLOAT_EQ(world.time.fixedDeltaTime, 0.005f);
    return sm;
  }
};

TEST_F(SlowMoTest, EndsByItselfAfterOneScaledSecond) {
  StartSlowMo();
  // 0.9 scaled seconds are still inside the slow second and 1.1 are past it.
  ScaledSeconds(0.9);
  EXPECT_FLOAT_EQ(world.time.timeScale, 0.3f);
  ScaledSeconds(0.2);
  EXPECT_FLOAT_EQ(world.time.timeScale, 1.0f);
  EXPECT_FLOAT_EQ(world.time.fixedDeltaTime, 0.02f);
}

TEST_F(SlowMoTest, StickmanDestroyedWithinItsSecondRestoresNormalTime) {
  ScriptManager* sm = StartSlowMo();
  // The routine is not yet over here, and it cannot finish on a destroyed stickman, so the removal
  // itself has to bring normal time back.
  ScaledSeconds(0.4);
  world.Destroy(&sm->object());
  Frames(1);
  EXPECT_FLOAT_EQ(world.time.timeScale, 1.0f);
  EXPECT_FLOAT_EQ(world.time.fixedDeltaTime, 0.02f);
}

TEST_F(SlowMoTest, LaterTimeSettingSurvivesTheDestroyedStickman) {
  ScriptManager* sm = StartSlowMo();
  ScaledSeconds(0.4);
  // These are no longer the values that slow motion set, so the removal must leave them alone;
  // otherwise a dying stickman would end the pause.
  world.SetTimeSettings(0, 0.05f);  // the game is paused meanwhile
  world.Destroy(&sm->object());
  Frames(1);
  EXPECT_FLOAT_EQ(world.time.timeScale, 0.0f);
  EXPECT_FLOAT_EQ(world.time.fixedDeltaTime, 0.05f);
}

TEST_F(StickmanTest, CutWithPointerAtRestNeverSlowsTime) {
  // Slowing is a matter of chance even for a fast swipe, so a single cut would prove little; forty
  // are tried, spread over x from -4 to 3.
  for (int i = 0; i < 40; ++i) {
    ScriptManager* sm = Launch(templates.ordinary, {static_cast<float>(i % 8) - 4, PlayField::kSpawnerY});
    Frames(1);
    sm->sliced = true;
    Frames(1);
    ASSERT_FLOAT_EQ(world.time.timeScale, 1.0f) << "cut " << i;
  }
}

TEST_F(StickmanTest, FastSwipeCutsSometimesSlowTime) {
  int slowed = 0;
  float x = 0;
  // Stops at the first cut that slows time; the test fails only if none of the forty does.
  for (int i = 0; i < 40 && slowed == 0; ++i) {
    ScriptManager* sm = Launch(templates.ordinary, {static_cast<float>(i % 8) - 4, PlayField::kSpawnerY});
    Frames(1);
    sm->sliced = true;
    // The position keeps growing, so each cut's frame sees a fresh movement.
    x += 100;  // 100 px in a frame: axis 10, above the threshold
    world.input.PushPointerMove({x, 500});
    Frames(1);
    if (world.time.timeScale < 1) ++slowed;
  }
  EXPECT_GT(slowed, 0);
}

/// The head's velocity one step after a pause in which F may have been pressed.
Vec2 HeadVelocityAfterPause(bool pressF) {
  // Both runs build the same world from the same seed, so a difference in the result can only come
  // from the key.
  World world;
  World::ResetStatics();
  Application::debugKeys = true;
  world.random.Seed(5);
  PhysicsWorld::Of(world);
  auto set = StickmanTemplates::Build(world);
  Object* o = world.Instantiate(*set.ordinary, Vec3{0, 0, 0}, 0);
  for (int i = 0; i < 20; ++i) world.RunFrame(kFrame);
  world.SetTimeSettings(0, 0.05f);
  if (pressF) world.input.PushKey("F");
  // The key arrives in a frame during which the time scale is 0; the frames after it show whether
  // a kick was kept for later.
  world.RunFrame(kFrame);
  world.SetTimeSettings(1, 0.02f);
  world.RunFrame(kFrame);
  world.RunFrame(kFrame);
  return o->GetChild(0)->GetComponent<RigidBody>()->Velocity();
}

TEST(StickmanKick, KickWhilePausedIsSkipped) {
  Vec2 kicked = HeadVelocityAfterPause(true);
  Vec2 still = HeadVelocityAfterPause(false);
  // Two equal infinities would pass the comparisons below, so they are ruled out first.
  ASSERT_TRUE(std::isfinite(kicked.x) && std::isfinite(kicked.y));
  EXPECT_FLOAT_EQ(kicked.x, still.x);
  EXPECT_FLOAT_EQ(kicked.y, still.y);
}

TEST_F(StickmanTest, DebugKeyKicksEveryPartAgainOnlyWhenAllowed) {
  for (bool allowed : {false, true}) {
    Application::debugKeys = allowed;
    ScriptManager* sm = Launch(templates.ordinary, {0, 0});
    // Lets the launch kick die down, so that a jump in velocity can be put down to the key.
    Frames(60);
    RigidBody* body = sm->object().GetChild(2)->GetComponent<RigidBody>();
    Vec2 before = body->Velocity();
    world.input.PushKey("F");
    Frames(2);
    // Falling changes the velocity a little within two frames as well, so the test compares with
    // limits and not for equality.
    float change = (body->Velocity() - before).Length();
    if (allowed) {
      EXPECT_GT(change, 3.0f);
    } else {
      EXPECT_LT(change, 1.0f) << "without --debug-keys, F is an ordinary key";
    }
    world.Destroy(&sm->object());
    Frames(1);
  }
}

}  // namespace
}  // namespace hm::test
