/*
 * Exercises the loss of lives, the pacing of the spawners and a stickman's whole flight in a world
 * with physics. The fixture builds the target points, the templates and a trigger zone that
 * carries the life keeper. Each test then drops a stickman into that zone, lets a spawner run or
 * launches a stickman itself, steps the world frame by frame and reads the outcome. Much of that
 * outcome sits in static members such as the health and the mission counts, so a test that plays
 * several rounds has to put them back between rounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/PlayField.h"
#include "content/StickmanTemplates.h"
#include "missions/MissionSaveLifeGhost.h"
#include "missions/MissionSaveLive.h"
#include "missions/Missions.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "round/HealthManager.h"
#include "round/Mode_1.h"
#include "round/Spawner.h"
#include "round/ScriptManager.h"

#include "support/play_field.h"
#include "support/scene_fixture.h"

namespace hm::test {
namespace {

/// The play field of the content: target points, lose zone and physics.
class PlayFieldTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Prefs().SetInt("exp", 0);  // a career past its first game, whose spawners start at once
    // A fixed seed makes the random choices of launches and kicks come out the same on every run.
    world.random.Seed(3);
    PhysicsWorld::Of(world);
    templates = StickmanTemplates::Build(world);
    BuildTargets(world);
    Object* zone = world.CreateObject("LoseZone");
    zone->SetPosition(Vec3(PlayField::kLoseZoneCentre));
    auto* box = zone->AddComponent<BoxCollider>();
    box->size = PlayField::kLoseZoneSize;
    box->isTrigger = true;
    lives = zone->AddComponent<HealthManager>();
  }

  // A listed spawner is entered in the life keeper's list by handle; an unlisted one runs just the
  // same but is unknown to the life keeper.
  Spawner* AddSpawner(float x, bool listed) {
    Object* o = world.CreateObject("Spawner");
    o->SetPosition(Vec3{x, PlayField::kSpawnerY, 0});
    auto* s = o->AddComponent<Spawner>();
    if (listed) lives->spawners.push_back(s->HandleOf<Spawner>());
    return s;
  }
  /// A stickman placed in the lose zone, before its kick can carry it away.
  ScriptManager* DropIntoZone(Object* tmpl, float x = 0) {
    // The drop point is 0.4 above the zone's centre; x shifts it sideways, so that several
    // stickmen can be dropped in one test without landing on each other.
    Vec2 at = PlayField::kLoseZoneCentre + Vec2{x, 0.4f};
    return world.Instantiate(*tmpl, Vec3(at), 0)->GetComponent<ScriptManager>();
  }

  StickmanTemplates::Set templates;
  HealthManager* lives = nullptr;
};

TEST_F(PlayFieldTest, UncutStickmanCostsOneLife) {
  world.CreateObject("Mission")->AddComponent<MissionSaveLive>();
  Frames(1);
  DropIntoZone(templates.ordinary);
  Frames(3);
  EXPECT_EQ(HealthManager::health, 2) << "every part lies in the zone, yet one life is lost";
  EXPECT_EQ(Missions::countSaveLive, 1);
  EXPECT_EQ(Missions::countSaveLifeGhost, 0) << "not a ghost";
  // Another 30 frames give the remaining parts time to meet the zone; the loss must stay at one.
  Frames(30);
  EXPECT_EQ(HealthManager::health, 2);
}

TEST_F(PlayFieldTest, UncutGhostCountsForBothMissions) {
  world.CreateObject("Mission")->AddComponent<MissionSaveLive>();
  world.CreateObject("Mission")->AddComponent<MissionSaveLifeGhost>();
  Frames(1);
  DropIntoZone(templates.ghost);
  Frames(3);
  EXPECT_EQ(HealthManager::health, 2);
  EXPECT_EQ(Missions::countSaveLive, 1);
  EXPECT_EQ(Missions::countSaveLifeGhost, 1);
}

TEST_F(PlayFieldTest, CutStickmanCostsNothingAndIsFrozen) {
  Frames(1);
  ScriptManager* sm = DropIntoZone(templates.ordinary);
  // Set before the next frame runs, so the zone meets the stickman as one that is already cut.
  sm->sliced = true;
  Frames(3);
  EXPECT_EQ(HealthManager::health, 3);
  int frozen = 0;
  for (int i = 0; i < sm->object().ChildCount(); ++i)
    if (!sm->object().GetChild(i)->GetComponent<RigidBody>()->simulated) ++frozen;
  EXPECT_EQ(frozen, 1) << "only the first piece to enter is taken out of the simulation";
}

TEST_F(PlayFieldTest, ThirdLifeSwitchesTheListedSpawnersOff) {
  Spawner* listed = AddSpawner(-1, true);
  Spawner* unlisted = AddSpawner(1, false);
  Frames(1);
  for (int i = 0; i < 3; ++i) {
    // The three drops land at x -3, 0 and 3, and the health expected after them is 2, 1 and 0.
    DropIntoZone(templates.ordinary, static_cast<float>(i * 3 - 3));
    Frames(3);
    EXPECT_EQ(HealthManager::health, 2 - i);
  }
  EXPECT_FALSE(listed->object().ActiveSelf());
  EXPECT_TRUE(unlisted->object().ActiveSelf()) << "only the listed spawners stop";
  EXPECT_FALSE(lives->GetComponent<BoxCollider>()->enabled()) << "the zone stops reacting";
}

// How many ramp passes have run, and the limitDelay expected after them.
struct RampCase {
  int passes;
  int limitDelay;
};
TEST_F(PlayFieldTest, AFreshCareersFirstGameLaunchesNothingUntilTheFirstTouch) {
  struct Case {
    const char* name;
    int touchFrame;  ///< -1: no touch
    float firstLaunch;  ///< expected seconds into the game; -1: none in 5 s
  };
  const Case cases[] = {
      {"no touch, no launch", -1, -1},
      {"a touch within the delay keeps the usual rhythm", 20, 1},
      {"a later touch launches at once", 150, 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A stickman left from the case before would be found by the search below and taken for this
    // case's first launch.
    for (ScriptManager* sm : world.FindObjectsOfType<ScriptManager>()) world.Destroy(&sm->object());
    // This also removes the "exp" value that SetUp stored to mark a career past its first game.
    Prefs().DeleteAll();  // a career that has never cut nor finished a game
    Spawner* s = AddSpawner(0, true);
    // Both kinds point to the same template, so a launch shows up whichever of the two the spawner
    // picks.
    s->stickman = s->stickmanGhost = templates.ordinary->GetHandle();
    float launched = -1;
    // 300 frames are 5 s, and the loop ends at the first launch. The time is taken after the frame
    // has run, hence f + 1: a touch in frame 150 that launches at once gives 151 / 60, about 2.52
    // s, within the tolerance around 2.5.
    for (int f = 0; f < 300 && launched < 0; ++f) {
      if (f == c.touchFrame) world.input.PushPointerDown({400, 300});
      if (f == c.touchFrame + 1) world.input.PushPointerUp();
      world.RunFrame(kFrame);
      // The earliest touch comes in frame 20, so in every case the spawner must still be waiting
      // here.
      if (f == 10) {
        EXPECT_TRUE(Spawner::waitingForTouch);
      }
      if (!world.FindObjectsOfType<ScriptManager>().empty()) launched = static_cast<float>(f + 1) * kFrame;
    }
    if (c.firstLaunch < 0) EXPECT_LT(launched, 0) << "launched at " << launched << " s";
    else EXPECT_NEAR(launched, c.firstLaunch, 0.05f);
    // The spawner's object stays in the world, so it is disabled before the next case adds its
    // own.
    s->Disable();
    Frames(1);
  }
}

// The limit falls by one a pass from 15: one pass gives 14, eight give 7, thirteen give 2, and
// sixteen still give 2 because that is the floor.
TEST_F(PlayFieldTest, RampLowersLimitDelayToItsFloor) {
  Spawner* s = AddSpawner(0, true);  // no templates: it launches nothing
  const RampCase cases[] = {{1, 14}, {5, 10}, {8, 7}, {13, 2}, {16, 2}};
  double start = world.time.time;
  for (const RampCase& c : cases) {
    // Due times count from the common start, so each case only runs the passes still missing; the
    // extra 0.1 s makes sure the last pass is over before the value is read.
    double due = start + s->delay + c.passes * Spawner::kRampPeriod + 0.1;
    while (world.time.time < due) world.RunFrame(kFrame);
    EXPECT_EQ(s->limitDelay, c.limitDelay) << "after " << c.passes << " passes";
    if (c.limitDelay <= Spawner::kQuickLimit) {
      EXPECT_EQ(s->lowDelay, 1);
    }
  }
}

TEST_F(PlayFieldTest, PausedSpawnerLaunchesNothingButKeepsRamping) {
  Spawner* s = AddSpawner(0, true);
  s->stickman = templates.ordinary->GetHandle();
  s->stickmanGhost = templates.ghost->GetHandle();
  Frames(1);
  Spawner::pause = true;
  // Twenty seconds of frames, long enough for two ramp passes, which bring the limit from 15 to
  // 13. Blue stickmen are let through, as the pause does not concern them.
  for (int i = 0; i < 60 * 20; ++i) {
    world.RunFrame(kFrame);
    for (ScriptManager* sm : world.FindObjectsOfType<ScriptManager>())
      ASSERT_TRUE(sm->isBlue) << "an ordinary or ghost stickman was launched while paused";
  }
  EXPECT_EQ(s->limitDelay, 13);
}

struct FlightRecord {
  // Starts far below the field, so the first sample always replaces it.
  float apex = -100;        ///< highest y of the stickman's centre
  float inView = 0;         ///< s with the centre inside the view
  float widest = 0;         ///< largest |x| of any part
};

TEST_F(PlayFieldTest, LaunchedStickmanCrossesTheViewAndFallsIntoTheLoseZone) {
  int launches = 0;
  for (float x : PlayField::kSpawnerX) {
    for (int r = 0; r < 360; r += 60) {
      SCOPED_TRACE(::testing::Message() << "spawner x " << x << ", rotation " << r);
      int before = HealthManager::health;
      if (before == 0) break;
      Object* o = world.Instantiate(*templates.ordinary, Vec3{x, PlayField::kSpawnerY, 0}, static_cast<float>(r));
      Handle<Object> root = o->GetHandle();
      FlightRecord rec;
      // A lost life ends the flight; the limit of 8 s stops a stickman that never comes down from
      // holding up the test.
      for (int f = 0; f < 60 * 8 && HealthManager::health == before; ++f) {
        world.RunFrame(kFrame);
        ASSERT_TRUE(root);
        // The third child stands for the centre of the whole stickman.
        Vec3 centre = root->GetChild(2)->Position();
        rec.apex = std::max(rec.apex, centre.y);
        if (centre.y > PlayField::kViewBottom && centre.y < PlayField::kViewTop) rec.inView += kFrame;
        for (int i = 0; i < root->ChildCount(); ++i)
          rec.widest = std::max(rec.widest, std::fabs(root->GetChild(i)->Position().x));
      }
      EXPECT_EQ(HealthManager::health, before - 1) << "it should end in the lose zone";
      EXPECT_GT(rec.apex, PlayField::kViewCentreY + 0.5f) << "should rise well into the view";
      EXPECT_LT(rec.apex, PlayField::kViewTop - 0.5f);
      EXPECT_GT(rec.inView, 2.0f);
      EXPECT_LT(rec.inView, 4.0f);
      EXPECT_LT(rec.widest, PlayField::kViewHalfWidth);
      world.Destroy(root.Get());
      Frames(1);
      // Each flight costs a life. Without this the third one would switch the zone off and the
      // later flights could not end in it.
      HealthManager::health = 3;
      ++launches;
    }
  }
  // Six rotations at each of five spawner positions; fewer would mean that the break above skipped
  // some.
  EXPECT_EQ(launches, 30);
}

}  // namespace
}  // namespace hm::test
