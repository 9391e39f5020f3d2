/*
 * Checks the wave that follows the cutting of a blue stickman: seven spawners come on in turn,
 * launch twice each and go off together. The fixture loads a play scene with the HUD and the
 * spawners, triggers the reaction by hand, then steps frames and compares the recorded launch
 * times with the timetable. The launch times, the run seed and the spawner list are static, so
 * SetUp clears the times and sets the seed before the scene loads. Times count from the frame in
 * which the reaction is first seen, hence the tolerances of a frame or so.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "content/PlayHud.h"
#include "content/StickmanTemplates.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiSystem.h"
#include "round/Spawner.h"
#include "round/SpawnerWave.h"
#include "screens/Menu.h"
#include "screens/UI.h"
#include "round/ScriptManager.h"
#include "support/scene_fixture.h"

namespace hm::test {
namespace {

/// Counts its own copies: what a wave spawner launches in these tests.
class Launched final : public ComponentOf<Launched> {
 public:
  // A copy notes the time as it wakes, so the vector holds the launches in order and its size is
  // their number.
  void Awake() override { times.push_back(World::Current().time.time); }
  static std::vector<double> times;
};
std::vector<double> Launched::times;

/// A play scene with the HUD and seven wave spawners, and a blue stickman to cut.
class BlueWaveTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Launched::times.clear();
    SpawnerWave::runSeed = 7;
    PhysicsWorld::Of(world);
    UiSystem::Of(world);
    // Both templates must exist before LoadScene, because the scene callback reads `launch` while
    // it builds the spawners.
    blue = StickmanTemplates::Build(world).blue;
    launch = world.CreateTemplate("Launch");
    launch->AddComponent<Launched>();
    world.RegisterScene(1, "Mode 1", [this](World& w) {
      for (int i = 0; i < 7; ++i) {
        Object* o = w.CreateObject("SpawnerWave_" + std::to_string(i));
        o->SetPosition(Vec2{static_cast<float>(i), -6});
        o->AddComponent<SpawnerWave>()->stickman = launch->GetHandle();
      }
      content::BuildPlayHud(w);
    });
    world.LoadScene(1);
    // These frames let the spawners register and switch off, which is the state the tests start
    // from.
    Frames(2);
  }

  /// Cuts a fresh blue stickman, held far above the play field, and returns the time of its reaction.
  double CutBlue(ScriptManager** out = nullptr) {
    ScriptManager* sm = world.Instantiate(*blue, Vec3{0, 40, 0}, 0)->GetComponent<ScriptManager>();
    Frames(1);
    // Setting the flag stands in for a blade's cut. It is set a frame after the copy is made, and
    // the loop then waits for the script to notice it.
    sm->sliced = true;
    while (!sm->Reacted()) Frames(1);
    if (out) *out = sm;
    return world.time.time;
  }
  int ActiveWaveSpawners() const {
    int n = 0;
    // A handle whose object is gone gives null and counts as inactive, so it is never
    // dereferenced.
    for (auto& h : SpawnerWave::spawners) n += h.Get() && h.Get()->ActiveSelf();
    return n;
  }

  Object* blue = nullptr;
  Object* launch = nullptr;
};

TEST_F(BlueWaveTest, SevenSpawnersRegisterAndSwitchOff) {
  ASSERT_EQ(SpawnerWave::spawners.size(), 7u);
  EXPECT_EQ(ActiveWaveSpawners(), 0);
  EXPECT_TRUE(Launched::times.empty()) << "the activation at the scene load launches nothing";
}

TEST_F(BlueWaveTest, FourteenLaunchesOnTheWavesTimetable) {
  const double cut = CutBlue();
  EXPECT_TRUE(Spawner::pause);
  EXPECT_TRUE(UI::txtWarningWave.Get()->ActiveSelf()) << "the warning shows with the cut";
  Frames(static_cast<int>(5.0f / kFrame));
  ASSERT_EQ(Launched::times.size(), 14u);
  EXPECT_EQ(SpawnerWave::launches, 14);
  // 1.9 .. 3.1 s as the spawners come on, 3.5 .. 4.7 s for the second launches.
  for (size_t i = 0; i < 14; ++i) {
    // Launch 6 is due at 1.9 + 1.2 = 3.1 and launch 7 at 1.9 + 1.4 + 0.2 = 3.5, so the second
    // round starts 0.4 s after the first ends, not 0.2 s.
    const double expected = 1.9 + 0.2 * static_cast<double>(i) + (i >= 7 ? 0.2 : 0.0);
    EXPECT_NEAR(Launched::times[i] - cut, expected, 1.5 * kFrame) << "launch " << i;
  }
  EXPECT_EQ(ActiveWaveSpawners(), 0) << "all switched off at once after the last launch";
  EXPECT_EQ(SpawnerWave::wavesRunning, 0);
}

TEST_F(BlueWaveTest, OnlyTheFirstWaveEverRevealsTheSawButton) {
  Object* btn = UI::inst.Get()->btn_Saw.Get();
  ASSERT_NE(btn, nullptr);
  EXPECT_FALSE(btn->ActiveSelf()) << "hidden until the career has seen a wave";
  // The button has to be there by 1.75 s, before the first spawner comes on at 1.9 s.
  const double cut = CutBlue();
  while (world.time.time - cut < 1.75) Frames(1);
  EXPECT_TRUE(btn->ActiveSelf());
  EXPECT_TRUE(btn->GetChild(1)->ActiveSelf()) << "the glow pulses around it";
  EXPECT_FALSE(Menu::hideSaw);
  EXPECT_EQ(Prefs().GetString("hideSaw"), "False");
  // Eleven pulses of 21 frames take 231 frames, and ten are added as slack.
  Frames(11 * 21 + 10);
  EXPECT_FALSE(btn->GetChild(1)->ActiveSelf()) << "eleven pulses, then the glow goes";

  // A later wave leaves the button alone: a hidden button stays hidden.
  btn->SetActive(false);
  // With the key deleted, a second reveal would betray itself by writing it again. The 2 s wait
  // below outlasts the 1.75 s allowed for the first reveal.
  Prefs().DeleteAll();
  CutBlue();
  Frames(static_cast<int>(2.0f / kFrame));
  EXPECT_FALSE(btn->ActiveSelf());
  EXPECT_FALSE(Prefs().HasKey("hideSaw"));
}

TEST_F(BlueWaveTest, ANewGameReplacesThePreviousSevenInOrder) {
  std::vector<Object*> old;
  for (auto& h : SpawnerWave::spawners) old.push_back(h.Get());
  world.LoadScene(1);
  Frames(2);
  // Seven and not fourteen: the entries of the first scene must be replaced, in the order in which
  // the scene creates the spawners.
  ASSERT_EQ(SpawnerWave::spawners.size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    Object* o = SpawnerWave::spawners[i].Get();
    ASSERT_NE(o, nullptr) << "entry " << i << " is of the new scene";
    EXPECT_EQ(o->name, "SpawnerWave_" + std::to_string(i));
  }
}

TEST_F(BlueWaveTest, AWaveCutShortLeavesItsSpawnersOnForTheNext) {
  ScriptManager* first = nullptr;
  const double cut = CutBlue(&first);
  while (world.time.time - cut < 2.55) Frames(1);  // four spawners on: 1.9, 2.1, 2.3, 2.5
  // Destroying the stickman ends its wave between the fourth spawner at 2.5 s and the fifth, due
  // at 2.7 s. The 3 s that follow run past 4.7 s, when the last launch would have come.
  world.Destroy(&first->object());
  Frames(static_cast<int>(3.0f / kFrame));
  EXPECT_EQ(ActiveWaveSpawners(), 4) << "nobody switches them off";
  EXPECT_EQ(SpawnerWave::wavesRunning, 0);
  ASSERT_EQ(Launched::times.size(), 4u);

  CutBlue();
  Frames(static_cast<int>(5.0f / kFrame));
  // Four launches come from the broken wave, three from the spawners that were still off, and
  // seven from the second round, in which all take part.
  EXPECT_EQ(Launched::times.size(), 4u + 3u + 7u) << "those already on launch nothing as they come on";
  EXPECT_EQ(ActiveWaveSpawners(), 0);
}

TEST_F(BlueWaveTest, TheSameRunSeedGivesTheSameOrder) {
  auto order = [this] {
    World::ResetStatics();
    // The seed is set after the reset so that the reset cannot undo it.
    SpawnerWave::runSeed = 11;
    std::vector<std::mt19937::result_type> draws;
    std::mt19937 a = SpawnerWave::MakeWaveRandom();
    std::mt19937 b = SpawnerWave::MakeWaveRandom();
    draws.push_back(a());
    draws.push_back(b());
    return draws;
  };
  std::vector<std::mt19937::result_type> first = order(), second = order();
  EXPECT_EQ(first, second);
  // Two generators made in one run must differ, so the seed alone cannot decide a generator's
  // state.
  EXPECT_NE(first[0], first[1]) << "each wave of a run shuffles its own way";
}

}  // namespace
}  // namespace hm::test
