/*
 * Places floating stickmen in a small play scene, starts the saw through the HUD and checks whom
 * it cuts, how long it runs and what it restores. The fixture builds the templates and loads the
 * scene; a test then adds stickmen, runs a frame and presses the button. While the saw attacks,
 * time is slowed, the walls are off and the camera moves, so most tests run frames until
 * Attacking() turns false before they check the end state. The stock, the score and the mission
 * counter are static and are compared with values the test knows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/PlayHud.h"
#include "content/PlayProps.h"
#include "content/StickmanTemplates.h"
#include "missions/Missions.h"
#include "missions/MissionsSawUse.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Application.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "round/CircularSaw.h"
#include "round/Mode_1.h"
#include "progression/Game.h"
#include "screens/Menu.h"
#include "screens/UI.h"
#include "round/ScriptManager.h"
#include "support/scene_fixture.h"

namespace hm::test {
namespace {

/// The play scene's camera, HUD, walls and saw, and stickmen placed by hand.
class CircularSawTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Menu::hideSaw = false;
    PhysicsWorld::Of(world);
    UiSystem::Of(world);
    templates = StickmanTemplates::Build(world);
    world.RegisterScene(1, "Mode 1", [](World& w) {
      Camera::CreateMain(w);
      content::BuildPlayHud(w);
      content::BuildCircularSaw(w);
    });
    // Loading the scene builds the HUD and the saw, so the saw can be looked up only afterwards.
    world.LoadScene(1);
    Frames(2);
    saw = world.FindObjectOfType<CircularSaw>();
  }
  /// A stickman whose child 2 stands at height y, floating with a known speed.
  ScriptManager* Stickman(float x, float y, Vec2 velocity = {0.5f, 0.25f}) {
    Object* o = world.Instantiate(*templates.ordinary, Vec3{x, 0, 0}, 0);
    // Takes the local height of child 2 off the root's height so that child 2 itself lands on y.
    // With a local height of 0.4 and y = 1 the root goes to 0.6.
    o->SetPosition(Vec3{x, y - o->GetChild(2)->LocalPosition().y, 0});
    for (int i = 0; i < o->ChildCount(); ++i) {
      auto* rb = o->GetChild(i)->GetComponent<RigidBody>();
      // Without gravity the parts keep the given velocity until the saw starts, so the speeds
      // before and after it can be compared.
      rb->SetGravityScale(0);
      rb->SetVelocity(velocity);
    }
    return o->GetComponent<ScriptManager>();
  }
  void Press() { UI::inst.Get()->CircularSaw(); }
  std::string Label() { return UI::inst.Get()->txt_CountSaw.Get()->text; }
  // Child 0 carries a circle collider and children 1 to 10 carry boxes. The pointers are used
  // unchecked, so the stickman must still have all 11 parts with their colliders.
  static bool AnyColliderOn(ScriptManager* sm) {
    Object& root = sm->object();
    if (root.GetChild(0)->GetComponent<CircleCollider>()->enabled()) return true;
    for (int c = 1; c < 11; ++c)
      if (root.GetChild(c)->GetComponent<BoxCollider>()->enabled()) return true;
    return false;
  }
  // True only when no wall is inactive, so a false result means that at least one wall is off.
  bool WallsOn() const {
    for (auto& w : saw->walls)
      if (!w.Get()->ActiveSelf()) return false;
    return true;
  }
  Camera& MainCamera() { return *Camera::Main(world); }

  StickmanTemplates::Set templates;
  CircularSaw* saw = nullptr;
};

TEST_F(CircularSawTest, ChoosesOnlyUncutStickmenInsideTheHeightBand) {
  struct Case {
    float y;
    bool sliced;
    bool chosen;
  };
  // The first two heights lie on either side of the lower limit and the next two on either side of
  // the upper one. The last man stands well inside the band but is already cut, which leaves two
  // to choose.
  const Case cases[] = {{-7.3f, false, false}, {-6.9f, false, true}, {9.6f, false, true},
                        {10.0f, false, false}, {0.0f, true, false}};
  std::vector<ScriptManager*> men;
  for (size_t i = 0; i < std::size(cases); ++i) {
    men.push_back(Stickman(static_cast<float>(i) * 3 - 6, cases[i].y));
    men.back()->sliced = cases[i].sliced;
  }
  Frames(1);
  Press();
  EXPECT_TRUE(saw->Attacking());
  EXPECT_EQ(saw->stickmans.size(), 2u);
  EXPECT_FALSE(WallsOn()) << "the walls let the sawn parts out";
  // Turns 0.1 s of slowed game time into frames: each frame advances the game clock by kFrame
  // times kTimeScale, so a smaller time scale needs more frames.
  Frames(static_cast<int>(0.1f / (kFrame * CircularSaw::kTimeScale)));
  ASSERT_FALSE(saw->Attacking());
  for (size_t i = 0; i < men.size(); ++i) {
    EXPECT_EQ(men[i]->sliced, cases[i].chosen || cases[i].sliced) << "stickman at y " << cases[i].y;
    // The man who was cut beforehand keeps his colliders, because the saw switches them off only
    // on those it chose.
    EXPECT_EQ(AnyColliderOn(men[i]), !cases[i].chosen) << "stickman at y " << cases[i].y;
  }
  EXPECT_TRUE(WallsOn());
}

TEST_F(CircularSawTest, ThreeStickmenTakeThreePassesThenFlyOnFasterWithoutScore) {
  const Vec2 speed{0.8f, -0.4f};
  for (float x : {-4.0f, 0.0f, 4.0f}) Stickman(x, 1, speed);
  Frames(1);
  // What each part moves with when the saw starts is what it flies on with, 1.5 times.
  std::vector<Vec2> atStart;
  // Speeds are stored man by man and part by part. The loop after the attack walks the same order
  // with k, so no stickman may be added or removed in between.
  for (ScriptManager* sm : world.FindObjectsOfType<ScriptManager>())
    for (int c = 0; c < 11; ++c) atStart.push_back(sm->object().GetChild(c)->GetComponent<RigidBody>()->Velocity());
  Press();
  EXPECT_FLOAT_EQ(world.time.timeScale, CircularSaw::kTimeScale);
  EXPECT_FLOAT_EQ(world.time.fixedDeltaTime, CircularSaw::kFixedStep);
  // The game clock is itself slowed, so the measured duration is compared with kPassTime directly
  // and the tolerance is two slowed frames.
  const double start = world.time.time;
  while (saw->Attacking()) Frames(1);
  const double lasted = world.time.time - start;
  EXPECT_NEAR(lasted, 3 * CircularSaw::kPassTime, 2 * kFrame * CircularSaw::kTimeScale)
      << "three passes and a frame before time returns";
  EXPECT_FLOAT_EQ(world.time.timeScale, 1);
  EXPECT_FLOAT_EQ(world.time.fixedDeltaTime, 0.02f);
  EXPECT_EQ(Mode_1::score, 0) << "the saw cuts but scores nothing";
  size_t k = 0;
  for (ScriptManager* sm : world.FindObjectsOfType<ScriptManager>())
    for (int c = 0; c < 11; ++c, ++k) {
      const Vec2 v = sm->object().GetChild(c)->GetComponent<RigidBody>()->Velocity();
      EXPECT_NEAR(v.x, 1.5f * atStart[k].x, 1e-4f);
      EXPECT_NEAR(v.y, 1.5f * atStart[k].y, 1e-4f);
    }
  EXPECT_GT(saw->object().Position().x, 70) << "parked out of sight";
  EXPECT_EQ(Game::SawStock(), 9) << "one saw spent";
}

TEST_F(CircularSawTest, TheCameraLandsExactlyOnEachTargetWhateverTheCurve) {
  for (const float ease : {0.0f, 1.0f, 2.5f}) {
    // A flat curve that returns ease from 0 to 8. With 0 the curve adds no progress and with 2.5
    // it gives more than a full step, yet the camera must stand on its target after the last step.
    saw->curve = AnimationCurve::Linear(0, ease, 8, ease);
    ScriptManager* man = Stickman(2, 3);
    Frames(1);
    Press();
    // One frame more than the number of camera steps, so the last step has been taken. The view
    // then centres 1.5 to the right of child 2, at its height.
    Frames(CircularSaw::kCameraSteps + 1);
    const Vec3 body = man->object().GetChild(2)->Position();
    EXPECT_NEAR(MainCamera().object().Position().x, body.x + 1.5f, 0.02f) << "ease " << ease;
    EXPECT_NEAR(MainCamera().object().Position().y, body.y, 0.02f) << "ease " << ease;
    EXPECT_FLOAT_EQ(MainCamera().orthographicSize, CircularSaw::kZoomSize) << "ease " << ease;
    while (saw->Attacking()) Frames(1);
    Frames(CircularSaw::kCameraSteps + 1);
    EXPECT_EQ(MainCamera().object().Position(), saw->originPosCamera) << "ease " << ease;
    EXPECT_FLOAT_EQ(MainCamera().orthographicSize, saw->originSizeCamera) << "ease " << ease;
    world.Destroy(&man->object());
    Frames(1);
  }
}

TEST_F(CircularSawTest, WithNobodyInRangeTheLabelAsksForStickmenAndTheStockStays) {
  for (bool russian : {false, true}) {
    Application::OverrideLanguage(russian ? "ru" : "en");
    const int before = Game::SawStock();
    Press();
    Frames(1);
    EXPECT_EQ(Label(), russian ? "Нужны Стикмены!" : "Need Stickman!");
    EXPECT_FALSE(saw->Attacking());
    EXPECT_TRUE(WallsOn());
    EXPECT_EQ(Game::SawStock(), before) << "the saw is given back";
    // The message must outlast 1.7 s and be replaced by the stock at 1.9 s. No attack runs here,
    // so kFrame needs no time scale.
    Frames(static_cast<int>(1.7f / kFrame));
    EXPECT_NE(Label(), std::to_string(before)) << "still the message at 1.7 s";
    Frames(static_cast<int>(0.2f / kFrame));
    EXPECT_EQ(Label(), std::to_string(before));
  }
  // The loop ends with Russian set, and the override would otherwise stay in force after this
  // test.
  Application::OverrideLanguage("en");
}

TEST_F(CircularSawTest, SawUsesCountOnlyWhileTheirMissionIsLive) {
  for (bool live : {false, true}) {
    Missions::countSawUse = 0;
    // Gives each pass an empty store, so the key found in the second pass was written by that
    // pass.
    Prefs().OpenInMemory();
    Object* mission = live ? world.CreateObject("Mission") : nullptr;
    if (mission) mission->AddComponent<MissionsSawUse>()->SetRequirement(100);  // not done after one
    // No stickman is in the scene, so no attack follows. The press still counts as a use while the
    // mission exists.
    Press();
    Frames(1);
    EXPECT_EQ(Missions::countSawUse, live ? 1 : 0) << (live ? "with" : "without") << " the mission";
    EXPECT_EQ(Prefs().HasKey("countSawUse"), live);
    if (mission) world.Destroy(mission);
    Frames(2);
  }
}

TEST_F(CircularSawTest, WallsSitJustOutsideTheEdgesOnAnyScreenShape) {
  struct Case {
    int width, height;
  };
  for (const Case& c : {Case{1440, 1080}, Case{1920, 1080}, Case{2520, 1080}}) {
    // The walls are placed from the screen's shape when the scene is built, so the size must be
    // set before the load.
    RenderSystem::Of(world).screen = {c.width, c.height};
    world.LoadScene(1);
    Frames(2);
    // The load above built another saw, so the fixture's own pointer is not used here.
    CircularSaw* s = world.FindObjectOfType<CircularSaw>();
    ASSERT_EQ(s->walls.size(), 2u);
    // The view reaches 5 units above and below its centre, and its half width follows the aspect.
    // For 1440x1080 that is 6.667, so the walls belong at -6.677 and 6.677.
    const float half = 5.0f * static_cast<float>(c.width) / static_cast<float>(c.height);
    const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_NEAR(s->walls[0].Get()->Position().x, -half - 0.01f, 1e-4f) << where;
    EXPECT_NEAR(s->walls[1].Get()->Position().x, half + 0.01f, 1e-4f) << where;
    for (auto& w : s->walls) EXPECT_FLOAT_EQ(w.Get()->Position().y, 3) << where;
  }
}

}  // namespace
}  // namespace hm::test
