/*
 * Plays a round frame by frame in a test world and checks what falling stickmen cost, when
 * spawners launch and how the opening lesson holds them back. PlayFieldTest builds the targets,
 * the lose zone and its HealthManager; LessonTest adds a lesson with two launch points and the
 * round's spawner. Stickmen enter by hand or through a launcher, frames run, and the results are
 * read from objects and from statics such as HealthManager::health and FirstRound::running. Those
 * statics are shared, so tests that lose lives case after case set health back to 3 themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/PlayField.h"
#include "content/StickmanTemplates.h"
#include "missions/MissionSaveLifeGhost.h"
#include "missions/MissionSaveLive.h"
#include "missions/Missions.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Text.h"
#include "round/FirstRound.h"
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
    // A fixed seed makes the random draws repeat, so the bounds on times and flights below meet
    // the same draws in every run.
    world.random.Seed(3);
    PhysicsWorld::Of(world);
    templates = StickmanTemplates::Build(world);
    BuildTargets(world);
    Object* zone = world.CreateObject("LoseZone");
    zone->SetPosition(Vec3(PlayField::kLoseZoneCentre));
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetSize(PlayField::kLoseZoneSize);
    // As a trigger the zone reports the parts that enter without holding them up, so a stickman
    // falls through it instead of landing on it.
    box->SetTrigger(true);
    lives = zone->AddComponent<HealthManager>();
  }

  // The flag decides whether the HealthManager knows the spawner, and so whether the last lost
  // life switches it off. No template is set here: a test that wants launches must fill in
  // stickman and stickmanGhost itself.
  Spawner* AddSpawner(float x, bool listed) {
    Object* o = world.CreateObject("Spawner");
    o->SetPosition(Vec3{x, PlayField::kSpawnerY, 0});
    auto* s = o->AddComponent<Spawner>();
    if (listed) lives->spawners.push_back(s->HandleOf<Spawner>());
    return s;
  }
  /// A stickman placed in the lose zone, before its kick can carry it away.
  ScriptManager* DropIntoZone(Object* tmpl, float x = 0) {
    Vec2 at = PlayField::kLoseZoneCentre + Vec2{x, 0.4f};
    return world.Instantiate(*tmpl, Vec3(at), 0)->GetComponent<ScriptManager>();
  }

  StickmanTemplates::Set templates;
  // Belongs to the LoseZone object in the world; the fixture only borrows it. It sits beside the
  // zone's box, so a test can reach the box through it.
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
  // Half a second more lets the remaining parts move about in the zone, which would show a life
  // taken late for a second part of the same stickman.
  Frames(30);
  EXPECT_EQ(HealthManager::health, 2);
}

// One ghost costs one life and raises both counters by one: countSaveLive rises for ordinary
// stickmen too, countSaveLifeGhost does not.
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
  // Set before the next frame runs, so that the zone meets a stickman that is already cut.
  sm->sliced = true;
  Frames(3);
  EXPECT_EQ(HealthManager::health, 3);
  int frozen = 0;
  // Each child of the stickman must carry a RigidBody, because the result of GetComponent is used
  // unchecked.
  for (int i = 0; i < sm->object().ChildCount(); ++i)
    if (!sm->object().GetChild(i)->GetComponent<RigidBody>()->Simulated()) ++frozen;
  EXPECT_EQ(frozen, 1) << "only the first piece to enter is taken out of the simulation";
}

TEST_F(PlayFieldTest, ThirdLifeSwitchesTheListedSpawnersOff) {
  Spawner* listed = AddSpawner(-1, true);
  Spawner* unlisted = AddSpawner(1, false);
  Frames(1);
  for (int i = 0; i < 3; ++i) {
    // The three drops lie at x = -3, 0 and 3, apart from each other, and leave 2, 1 and then 0
    // lives.
    DropIntoZone(templates.ordinary, static_cast<float>(i * 3 - 3));
    Frames(3);
    EXPECT_EQ(HealthManager::health, 2 - i);
  }
  EXPECT_FALSE(listed->object().ActiveSelf());
  EXPECT_TRUE(unlisted->object().ActiveSelf()) << "only the listed spawners stop";
  EXPECT_FALSE(lives->GetComponent<BoxCollider>()->enabled()) << "the zone stops reacting";
}

// One checkpoint of the ramp test: the limitDelay expected once that many passes have run.
struct RampCase {
  int passes;
  int limitDelay;
};
/// The lesson that opens a fresh career's first game, launching from two points, with its hint
/// label; made before the round's spawners, as the play scene makes it.
class LessonTest : public PlayFieldTest {
 protected:
  // The base class stores "exp", which marks a career past its first game. The prefs must
  // therefore be wiped after its SetUp, not before.
  void SetUp() override {
    PlayFieldTest::SetUp();
    Prefs().DeleteAll();  // a career that has never cut nor finished a game
  }
  // Runs no frame itself: callers run one before they read what the lesson has decided.
  FirstRound* AddLesson() {
    auto* lesson = world.CreateObject("FirstRound")->AddComponent<FirstRound>();
    lesson->stickman = templates.ordinary->GetHandle();
    lesson->stickmanGhost = templates.ghost->GetHandle();
    for (float x : {-2.0f, 2.0f}) {
      Object* point = world.CreateObject("LaunchPoint");
      point->SetPosition(Vec3{x, PlayField::kSpawnerY, 0});
      lesson->launchPoints.push_back(point->GetHandle());
    }
    // The top edge of the lose zone: its centre plus half its height. InPlay draws the line at the
    // same height, so the test and the lesson agree on when a stickman has fallen.
    lesson->goneBelow = PlayField::kLoseZoneCentre.y + PlayField::kLoseZoneSize.y / 2;
    lesson->hints = {"first hint", "ghost hint"};
    // An index into hints: 1 picks "ghost hint", the one whose launch must bring a ghost.
    lesson->ghostHint = 1;
    lesson->hint = world.CreateObject("Hint")->AddComponent<Text>()->HandleOf<Text>();
    spawner = AddSpawner(0, true);
    // Both slots hold the ordinary template, so whichever the spawner picks, an ordinary stickman
    // comes out.
    spawner->stickman = spawner->stickmanGhost = templates.ordinary->GetHandle();
    return lesson;
  }
  /// Stickmen neither cut nor fallen past the lose zone.
  std::vector<ScriptManager*> InPlay() const {
    std::vector<ScriptManager*> out;
    for (ScriptManager* sm : world.FindObjectsOfType<ScriptManager>()) {
      // Child 2 stands for the position of the whole stickman. Limbs may already hang below the
      // edge while it still counts as in play.
      const Object* body = sm->object().GetChild(2);
      if (!sm->sliced && body && body->Position().y >= PlayField::kLoseZoneCentre.y + PlayField::kLoseZoneSize.y / 2)
        out.push_back(sm);
    }
    return out;
  }
  /// Plays until the lesson ends (or a limit of 60 s), cutting each stickman a second after its
  /// launch once `letFall` have been let fall; checks at every frame that at most one is in play
  /// and no life is lost. The seconds the lesson lasted.
  float PlayLesson(FirstRound& lesson, int letFall) {
    float inFlight = 0;
    int launchedBefore = 0;
    float seconds = 0;
    // The first two frames run whatever the flag says, so a lesson that has not raised it yet is
    // not taken for one that has ended.
    for (int f = 0; f < 60 * 60 && (f < 2 || FirstRound::running); ++f) {
      world.RunFrame(kFrame);
      seconds += kFrame;
      const std::vector<ScriptManager*> flying = InPlay();
      // EXPECT and not ASSERT, because GoogleTest allows the fatal form only in functions that
      // return void.
      EXPECT_LE(flying.size(), 1u) << "at " << seconds << " s";
      EXPECT_EQ(HealthManager::health, HealthManager::kLives) << "at " << seconds << " s";
      // A changed launch count restarts the one-second clock, so the time is measured for each
      // stickman by itself.
      if (lesson.Launched() != launchedBefore) {
        launchedBefore = lesson.Launched();
        inFlight = 0;
      }
      inFlight += kFrame;
      // With letFall = 2 the third launch is the first to be cut. Setting sliced stands in for the
      // blade; the lesson counts its cuts from stickmen marked this way.
      if (lesson.Launched() > letFall && inFlight > 1 && !flying.empty()) flying[0]->sliced = true;
    }
    return seconds;
  }
  /// Seconds until the round's spawner launches its first stickman.
  float UntilTheRoundLaunches() {
    // A launch shows as a rise over the number of stickmen present at the call, so those left from
    // before do not matter as long as they stay.
    const size_t before = world.FindObjectsOfType<ScriptManager>().size();
    for (int f = 1; f < 60 * 20; ++f) {
      world.RunFrame(kFrame);
      if (world.FindObjectsOfType<ScriptManager>().size() > before) return static_cast<float>(f) * kFrame;
    }
    // No launch can take a negative time, so a caller comparing the result with the delay fails
    // when nothing came within 20 s.
    return -1;
  }

  // Null until AddLesson has run.
  Spawner* spawner = nullptr;
};

TEST_F(LessonTest, OneStickmanAtATimeCostsNoLifeUntilFiveAreCutThenTheRoundStartsOnItsOwnTimings) {
  FirstRound* lesson = AddLesson();
  Frames(1);
  ASSERT_TRUE(FirstRound::running);
  EXPECT_FALSE(lesson->hint->object().ActiveSelf()) << "no hint before the first cut";
  const float lasted = PlayLesson(*lesson, 2);
  EXPECT_FALSE(FirstRound::running);
  EXPECT_EQ(lesson->Cuts(), FirstRound::kLessonCuts);
  EXPECT_EQ(lesson->Launched(), 2 + FirstRound::kLessonCuts) << "two let fall, five cut, one after another";
  // Ending before kLessonSeconds shows that the cuts ended the lesson and not its time limit.
  EXPECT_LT(lasted, FirstRound::kLessonSeconds);
  EXPECT_FALSE(lesson->hint->object().ActiveSelf()) << "the hints go with the lesson";
  EXPECT_NEAR(UntilTheRoundLaunches(), static_cast<float>(spawner->delay), 0.05f)
      << "the round's first launch keeps its delay, counted from the lesson's end";
}

TEST_F(LessonTest, HintsComeAfterTheFirstCutOnePerLaunchAndTheGhostHintBringsAGhost) {
  FirstRound* lesson = AddLesson();
  Frames(1);
  std::vector<std::string> seen;
  std::vector<bool> ghosts;
  int launched = 0;
  for (int f = 0; f < 60 * 20 && FirstRound::running; ++f) {
    world.RunFrame(kFrame);
    // The count starts at 0, so a launch made in the single frame before the loop is still
    // recorded on the first pass.
    if (lesson->Launched() == launched) continue;
    launched = lesson->Launched();
    seen.push_back(lesson->Hint());
    EXPECT_EQ(lesson->hint->object().ActiveSelf(), !lesson->Hint().empty());
    bool ghost = false;
    for (ScriptManager* sm : InPlay()) ghost = sm->isGhost;
    ghosts.push_back(ghost);
    // Must come after the ghost flag is read: InPlay leaves out cut stickmen, so from here on this
    // one no longer appears in it.
    for (ScriptManager* sm : InPlay()) sm->sliced = true;  // cut at once
  }
  // Nothing has been cut before the first launch, so it has no hint. The next four go through the
  // two hints twice, which puts the ghosts at launches 3 and 5.
  const std::vector<std::string> hints{"", "first hint", "ghost hint", "first hint", "ghost hint"};
  EXPECT_EQ(seen, hints);
  EXPECT_EQ(ghosts, (std::vector<bool>{false, false, true, false, true}));
}

TEST_F(LessonTest, WithoutCutsItEndsAtTheFirstLossAfterThirtySeconds) {
  FirstRound* lesson = AddLesson();
  Frames(1);
  // Far more than the lesson can launch within its limit, so no stickman is ever cut.
  const float lasted = PlayLesson(*lesson, 1000);
  EXPECT_FALSE(FirstRound::running);
  EXPECT_EQ(lesson->Cuts(), 0);
  EXPECT_GE(lasted, FirstRound::kLessonSeconds);
  // The lesson waits for the stickman still in the air when the time is up; the 8 s leave room for
  // that last flight.
  EXPECT_LT(lasted, FirstRound::kLessonSeconds + 8) << "the stickman in flight at 30 s was the last";
  EXPECT_EQ(HealthManager::health, HealthManager::kLives);
}

TEST_F(LessonTest, ACareerPastItsFirstGameNeverSeesItATouchBeforeItsFirstLaunchSkipsItAndLeavingEndsIt) {
  struct Case {
    const char* name;
    bool fresh;
    bool touch;      ///< a touch at the first frame
    bool lesson;     ///< the lesson runs
  };
  for (const Case c : {Case{"a career past its first game", false, false, false},
                       Case{"a fresh career touching at once", true, true, false},
                       Case{"a fresh career", true, false, true}}) {
    SCOPED_TRACE(c.name);
    // Storing the key with the value 0 is enough to make the career no longer a fresh one.
    if (!c.fresh) Prefs().SetInt("exp", 0);
    FirstRound* lesson = AddLesson();
    Frames(1);
    EXPECT_EQ(lesson->Shown(), c.fresh);
    if (c.touch) {
      world.input.PushPointerDown({400, 300});
      Frames(1);
      // Lifted only after the frame has run, so that the frame sees the pointer go down and stay
      // down.
      world.input.PushPointerUp();
    }
    EXPECT_EQ(FirstRound::running, c.lesson);
    EXPECT_EQ(lesson->Skipped(), c.touch);
    // Without a lesson the round's spawner launches after its delay, as it always did.
    float launched = UntilTheRoundLaunches();
    if (!c.lesson) {
      // The measurement starts late by the frames already run: one after AddLesson, and a second
      // one for the touch. They are taken off the delay.
      EXPECT_NEAR(launched, static_cast<float>(spawner->delay) - (c.touch ? 2 : 1) * kFrame, 0.02f);
      EXPECT_EQ(lesson->Launched(), 0);
    }
    world.Destroy(&lesson->object());  // the player leaves the game
    // Each case adds a spawner of its own, so the old one must not launch into the next case.
    spawner->Disable();
    Frames(1);
    EXPECT_FALSE(FirstRound::running) << "the next game's spawners do not wait for a lesson that is gone";
    for (ScriptManager* sm : world.FindObjectsOfType<ScriptManager>()) world.Destroy(&sm->object());
    Frames(1);
    // The next case expects a fresh career, so whatever this one stored has to go.
    Prefs().DeleteAll();
  }
}

TEST_F(PlayFieldTest, RampLowersLimitDelayToItsFloor) {
  Spawner* s = AddSpawner(0, true);  // no templates: it launches nothing
  // The limit starts at 15 and loses one with each pass until it reaches 2: 15 - 5 = 10, 15 - 13 =
  // 2, and after 16 passes it is still 2. The cases must stay in rising order, since the clock
  // runs on from one to the next.
  const RampCase cases[] = {{1, 14}, {5, 10}, {8, 7}, {13, 2}, {16, 2}};
  double start = world.time.time;
  for (const RampCase& c : cases) {
    // The 0.1 s puts the check just behind the pass that is due, clear of rounding in the frame
    // times.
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
  // A static switch, so it holds for the spawners as a whole and not just for this one.
  Spawner::pause = true;
  for (int i = 0; i < 60 * 20; ++i) {
    world.RunFrame(kFrame);
    for (ScriptManager* sm : world.FindObjectsOfType<ScriptManager>())
      ASSERT_TRUE(sm->isBlue) << "an ordinary or ghost stickman was launched while paused";
  }
  // Two passes in the 20 s, 15 - 2 = 13, just as without the pause.
  EXPECT_EQ(s->limitDelay, 13);
}

struct FlightRecord {
  // Starts far below the field, so the first sample replaces it.
  float apex = -100;        ///< highest y of the stickman's centre
  float inView = 0;         ///< s with the centre inside the view
  float widest = 0;         ///< largest |x| of any part
};

// A stickman that has fallen through the lose zone is out of every view for the rest of its life:
// its bodies leave the physics, so the crowd's broad phase no longer sorts them, once every part is
// under the zone and falling. It has cost its life by then, and is destroyed when its life ends as
// before. A ghost, which the ghosts' rise can bring back up, stays in the physics.
TEST_F(PlayFieldTest, AStickmanUnderTheLoseZoneLeavesThePhysicsAndAGhostNever) {
  struct Case {
    const char* name;
    Object* tmpl;
    bool parks;
  };
  const Case cases[] = {{"ordinary", templates.ordinary, true}, {"ghost", templates.ghost, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HealthManager::health = 3;
    Object* o = world.Instantiate(*c.tmpl, Vec3{0, PlayField::kSpawnerY, 0}, 0);
    // The handle turns false when the stickman is destroyed, while o and man would dangle. That is
    // why the loop asks root before it touches man.
    Handle<Object> root = o->GetHandle();
    ScriptManager* man = o->GetComponent<ScriptManager>();
    const float zoneBottom = PlayField::kLoseZoneCentre.y - PlayField::kLoseZoneSize.y / 2;
    ASSERT_FLOAT_EQ(man->goneBelow, zoneBottom);
    bool parkedAbove = false;
    int frames = 0;
    // An ordinary stickman leaves the loop when it parks; the ghost never does and runs the full
    // 16 s.
    for (; root && !man->Parked() && frames < 60 * 16; ++frames) {
      world.RunFrame(kFrame);
      if (!root) break;
      for (int i = 0; i < root->ChildCount(); ++i)
        if (man->Parked() && root->GetChild(i)->Position().y >= zoneBottom) parkedAbove = true;
    }
    ASSERT_TRUE(root) << "destroyed before its life ended";
    EXPECT_FALSE(parkedAbove) << "a part was still over the zone's bottom";
    EXPECT_EQ(man->Parked(), c.parks);
    if (c.parks) {
      EXPECT_EQ(HealthManager::health, 2) << "it fell through the zone first";
      for (RigidBody* rb : o->GetComponentsInChildren<RigidBody>()) EXPECT_FALSE(rb->Simulated());
      const float y = root->GetChild(2)->Position().y;
      // A body still simulated would fall on during this second, so an unchanged height shows that
      // the stickman has really left the physics.
      Frames(60);
      EXPECT_FLOAT_EQ(root->GetChild(2)->Position().y, y) << "out of the physics, it stays where it left";
      EXPECT_EQ(HealthManager::health, 2);
    } else {
      for (RigidBody* rb : o->GetComponentsInChildren<RigidBody>()) EXPECT_TRUE(rb->Simulated());
    }
    // Still destroyed when its life ends.
    for (int f = 0; root && f < 60 * 24; ++f) world.RunFrame(kFrame);
    EXPECT_FALSE(root) << "alive past its life";
    Frames(1);
  }
}

TEST_F(PlayFieldTest, LaunchedStickmanCrossesTheViewAndFallsIntoTheLoseZone) {
  int launches = 0;
  for (float x : PlayField::kSpawnerX) {
    // Six rotations, 0 to 300 degrees, from each launch place.
    for (int r = 0; r < 360; r += 60) {
      SCOPED_TRACE(::testing::Message() << "spawner x " << x << ", rotation " << r);
      int before = HealthManager::health;
      if (before == 0) break;
      Object* o = world.Instantiate(*templates.ordinary, Vec3{x, PlayField::kSpawnerY, 0}, static_cast<float>(r));
      Handle<Object> root = o->GetHandle();
      FlightRecord rec;
      // Stops at the frame that takes the life, so the record covers the flight and not what
      // follows it.
      for (int f = 0; f < 60 * 8 && HealthManager::health == before; ++f) {
        world.RunFrame(kFrame);
        ASSERT_TRUE(root);
        Vec3 centre = root->GetChild(2)->Position();
        rec.apex = std::max(rec.apex, centre.y);
        // Adds up frame times, so leaving the view at the top and coming back would still give one
        // sum.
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
      // Each launch starts with three lives and no earlier stickman. The value is set after the
      // frame, so nothing in that frame can lower it again.
      HealthManager::health = 3;
      ++launches;
    }
  }
  // Five launch places times six rotations. A smaller count would mean that the break at zero
  // lives had silently skipped some.
  EXPECT_EQ(launches, 30);
}

}  // namespace
}  // namespace hm::test
