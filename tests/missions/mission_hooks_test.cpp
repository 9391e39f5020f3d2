/*
 * Plays a cut or an outlived blue figure in a scene and checks which static mission counters it
 * raises, with and without a matching card in the world. HookTest builds the scene and offers the
 * events; each HookCase ties a card kind to an event and to the counter it should move. The
 * remaining tests cover the counters kept per blade and a card that is hidden or destroyed.
 * Counters add up over the events of one test, so the expected values depend on the order of the
 * cuts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/StickmanTemplates.h"
#include "missions/MisHeadSliceOfBlade_3.h"
#include "missions/MissionArmSlice.h"
#include "missions/MissionBlueSlice.h"
#include "missions/MissionCountOutlast.h"
#include "missions/MissionHeadSlice.h"
#include "round/HealthManager.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "progression/Game.h"
#include "round/ScriptManager.h"
#include "round/StickPart.h"
#include "support/play_field.h"
#include "support/case_name.h"
#include "support/scene_fixture.h"

namespace hm::test {
namespace {

/// The gameplay raises a mission's counter only while a card of that kind is live.
struct HookCase {
  const char* name;
  std::function<void(Object&)> addMission;  ///< puts the matching card in the scene
  // Runs twice in one test, before and after the card is added, so it must launch its own figure
  // each time.
  std::function<void(class HookTest&)> play; ///< the event
  // The address of a static, so the table can be built before any world exists.
  int32_t* counter;
};

class HookTest : public SceneTestOf<::testing::TestWithParam<HookCase>> {
 public:
  // The base goes first, as the rest works on its world. The fixed seed gives each run the same
  // random draws.
  void SetUp() override {
    SceneTestOf::SetUp();
    world.random.Seed(3);
    PhysicsWorld::Of(world);
    templates = StickmanTemplates::Build(world, StickmanTemplatesDef{});
    hm::test::BuildTargets(world);
  }
  ScriptManager* Launch(Object* tmpl) {
    return world.Instantiate(*tmpl, Vec3(Vec2{0, PlayField::kSpawnerY}), 0)->GetComponent<ScriptManager>();
  }
  // Calls the part's slice handler directly, with no swipe. The child index picks the part: the
  // cases use 0 for the head counters and 3 for the arm counter.
  void CutPart(int child) {
    ScriptManager* sm = Launch(templates.ordinary);
    Frames(1);
    sm->object().GetChild(child)->GetComponent<StickPart>()->DetectPartSlice();
  }
  // Sets the manager's flag instead of cutting a part, then runs two frames in which the manager
  // can act on it.
  void CutBlue() {
    ScriptManager* sm = Launch(templates.blue);
    Frames(1);
    sm->sliced = true;
    Frames(2);
  }
  // Health is set on each call, so a second round does not start from what the first left. The
  // loop runs whole frames until about 9.2 s of game time have passed.
  void OutliveBlue() {
    Launch(templates.blue);
    HealthManager::health = 3;
    for (int i = 0; i < 9.2 / kFrame; ++i) world.RunFrame(kFrame);
  }

  StickmanTemplates::Set templates;
};

// The final count must be exactly 1: the event played before the card came is not counted
// afterwards, and the second is not counted twice.
TEST_P(HookTest, CountsOnlyWhileItsMissionIsLive) {
  const HookCase& c = GetParam();
  c.play(*this);
  EXPECT_EQ(*c.counter, 0) << "no " << c.name << " card";
  c.addMission(*world.CreateObject("Card"));
  c.play(*this);
  EXPECT_EQ(*c.counter, 1) << "with a " << c.name << " card";
}

// Two kinds share countSliceHead, so either card alone must be enough to set it counting.
INSTANTIATE_TEST_SUITE_P(
    Hooks, HookTest,
    ::testing::Values(
        HookCase{"MissionHeadSlice", [](Object& o) { o.AddComponent<MissionHeadSlice>(); },
                 [](HookTest& t) { t.CutPart(0); }, &Missions::countSliceHead},
        HookCase{"MisHeadSliceOfBlade_3", [](Object& o) { o.AddComponent<MisHeadSliceOfBlade_3>(); },
                 [](HookTest& t) { t.CutPart(0); }, &Missions::countSliceHead},
        HookCase{"MissionArmSlice", [](Object& o) { o.AddComponent<MissionArmSlice>(); },
                 [](HookTest& t) { t.CutPart(3); }, &Missions::countSliceArm},
        HookCase{"MissionBlueSlice", [](Object& o) { o.AddComponent<MissionBlueSlice>(); },
                 [](HookTest& t) { t.CutBlue(); }, &Missions::countBlueSlice},
        HookCase{"MissionCountOutlast", [](Object& o) { o.AddComponent<MissionCountOutlast>(); },
                 [](HookTest& t) { t.OutliveBlue(); }, &Missions::countOutlastWave}),
    CaseName());

// The card only opens the counting; the blade in use picks the counter. With usedBlade at 0 the
// cut goes to countSliceHeadOfBlade_1, though the card belongs to the third.
TEST_F(HookTest, AHeadCutUnderTheSlicerMissionWithTheFirstBladeCountsForTheFirstBlade) {
  world.CreateObject("Card")->AddComponent<MisHeadSliceOfBlade_3>();
  Game::usedBlade = 0;
  CutPart(0);
  EXPECT_EQ(Missions::countSliceHead, 1);
  EXPECT_EQ(Missions::countSliceHeadOfBlade_1, 1);
  EXPECT_EQ(Missions::countSliceHeadOfBlade_3, 0);
}

// A card keeps its counter counting only while it is live as the world's finds see it: hidden,
// or destroyed but not yet removed at the end of the frame, it counts nothing more.
TEST_F(HookTest, ACardHiddenOrDestroyedStopsItsCounterAtOnce) {
  Object* card = world.CreateObject("Card");
  card->AddComponent<MissionArmSlice>();
  CutPart(3);
  EXPECT_EQ(Missions::countSliceArm, 1);
  card->SetActive(false);
  CutPart(3);
  EXPECT_EQ(Missions::countSliceArm, 1) << "hidden";
  card->SetActive(true);
  CutPart(3);
  EXPECT_EQ(Missions::countSliceArm, 2) << "shown again";
  // The figure gets its first frame before the card is destroyed. A frame run after Destroy would
  // remove the card, and the case of a card destroyed but still present would go untested.
  ScriptManager* sm = Launch(templates.ordinary);
  Frames(1);
  world.Destroy(card);
  sm->object().GetChild(3)->GetComponent<StickPart>()->DetectPartSlice();
  EXPECT_EQ(Missions::countSliceArm, 2) << "destroyed in this frame";
}

}  // namespace
}  // namespace hm::test
