/*
 * Checks the static pools of scream and slice sources that BuildPlaySounds sets up: which source
 * is lent, how long it stays busy and how its pitch follows the time scale. A test takes a source
 * with FirstIdle and starts it, a scream through SetClip and a slice by running PlaySlice on the
 * Cutter. It then advances world time and asks the pool again. The lists outlive a World, so each
 * test resets them before building the sounds.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/PlaySounds.h"
#include "effects/FirstIdle.h"
#include "effects/Scream.h"
#include "effects/SoundSlice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

namespace hm::test {
namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kFaces = 4;

/// Stands in for the blade: the component that owns a slice sound's routine.
class Cutter final : public ComponentOf<Cutter> {};

/// The play scene's sound pools on their own, registered after one frame.
class SoundPoolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::ResetStatics();
    content::BuildPlaySounds(world);
    head = world.CreateObject("Head");
    head->SetPosition(Vec3{3, 4, 0});
    cutter = world.CreateObject("Blade")->AddComponent<Cutter>();
    world.RunFrame(kDt);
  }

  /// Runs frames until at least one physics step has run at the current settings.
  void PhysicsStep() {
    // A frame is 1/60 s, about 0.0167, and a step is 0.02 s at the normal settings, so a single
    // frame may pass without a step. The limit of 100 frames ends the wait if none comes. The
    // assertion below leaves only this helper; the calling test goes on.
    const int64_t before = world.time.physicsStepCount;
    for (int i = 0; i < 100 && world.time.physicsStepCount == before; ++i) world.RunFrame(kDt);
    ASSERT_GT(world.time.physicsStepCount, before) << "no physics step ran";
  }
  // Measures scaled time, so a slower time scale needs more frames. It stops at the first frame on
  // or past the mark and can overshoot by up to one frame.
  void ScaledSeconds(double s) {
    const double end = world.time.time + s;
    while (world.time.time < end) world.RunFrame(kDt);
  }
  static float PitchOf(Component& c) { return c.GetComponent<AudioSource>()->pitch; }

  World world;
  Object* head = nullptr;
  Cutter* cutter = nullptr;
};

TEST_F(SoundPoolsTest, PoolsRegisterWithAScreamPerFaceAndShortCuts) {
  ASSERT_FALSE(Scream::screams.empty());
  ASSERT_FALSE(SoundSlice::slices.empty());
  for (auto& entry : Scream::screams) {
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->audio) << "the source is taken at the first activation";
    ASSERT_GE(entry->screamClips.size(), static_cast<size_t>(kFaces)) << "a scream for every face";
  }
  // The set compares sample data and not pointers, so two clips with the same sound collapse into
  // one entry and make the count fall short.
  std::set<std::vector<float>> distinct;
  for (auto& clip : Scream::screams.front()->screamClips) distinct.insert(clip->Samples());
  EXPECT_EQ(distinct.size(), Scream::screams.front()->screamClips.size()) << "screams must differ";
  for (auto& clip : SoundSlice::slices.front()->swings)
    EXPECT_LT(clip->LengthSeconds(), 0.25f) << clip->Name() << " is a cut, not a swing";
}

TEST_F(SoundPoolsTest, PitchFollowsTheTimeScale) {
  struct Case { float timeScale, fixedStep, scream, slice; };
  // Only full speed gives the higher pitches. The row at 0.95 shows that a slight slowdown already
  // gives the same low values as 0.3, so pitch switches between two levels and does not scale with
  // time.
  const Case cases[] = {{1.0f, 0.02f, 1.18f, 1.0f}, {0.95f, 0.02f, 0.58f, 0.38f}, {0.3f, 0.005f, 0.58f, 0.38f}};
  Scream* scream = FirstIdle(Scream::screams);
  // The scream has to be busy before the loop, because an idle one keeps its pitch whatever the
  // time scale.
  scream->SetClip(0, head);
  world.input.PushPointerDown({100, 100});
  for (const Case& c : cases) {
    world.SetTimeSettings(c.timeScale, c.fixedStep);
    PhysicsStep();
    EXPECT_FLOAT_EQ(PitchOf(*scream), c.scream) << "busy scream at time scale " << c.timeScale;
    for (auto& slice : SoundSlice::slices)
      EXPECT_FLOAT_EQ(PitchOf(*slice), c.slice) << "swing source while held at time scale " << c.timeScale;
  }
  // The release comes while time is still slow and gets its own frame before the speed returns to
  // 1. With the pointer still held, the slices would go back to 1.0; released, they keep 0.38.
  world.input.PushPointerUp();
  world.RunFrame(kDt);
  world.SetTimeSettings(1, 0.02f);
  PhysicsStep();
  for (auto& slice : SoundSlice::slices)
    EXPECT_FLOAT_EQ(PitchOf(*slice), 0.38f) << "a released pointer keeps the last pitch";
  Scream* idle = Scream::screams.back().Get();
  ASSERT_NE(idle, scream);
  EXPECT_FLOAT_EQ(PitchOf(*idle), 1.0f) << "an idle scream is left alone";
}

TEST_F(SoundPoolsTest, ScreamRidesTheHeadForItsBusyTimeThenParks) {
  Scream* scream = FirstIdle(Scream::screams);
  scream->SetClip(2, head);
  EXPECT_TRUE(scream->use);
  EXPECT_EQ(scream->object().Parent(), head);
  EXPECT_EQ(scream->audio->clip, scream->screamClips[2]);
  EXPECT_NE(FirstIdle(Scream::screams), scream);

  // The two waits end about 0.05 s before and after the busy time. That is three frames, enough to
  // absorb the overshoot of ScaledSeconds.
  ScaledSeconds(Scream::kBusyTime - 0.05);
  EXPECT_TRUE(scream->use) << "busy until " << Scream::kBusyTime << " s, now " << world.time.time;
  ScaledSeconds(0.1);
  EXPECT_FALSE(scream->use);
  EXPECT_EQ(scream->object().Parent(), nullptr);
  EXPECT_EQ(scream->object().Position(), Scream::kParkPosition);
  EXPECT_EQ(FirstIdle(Scream::screams), Scream::screams.front().Get());
}

TEST_F(SoundPoolsTest, BadScreamRequestsChangeNothing) {
  Scream* scream = FirstIdle(Scream::screams);
  // These are the nearest invalid indexes at either end: the valid ones run from 0 to the number
  // of clips minus 1.
  const int bad[] = {-1, static_cast<int>(scream->screamClips.size())};
  for (int i : bad) {
    scream->SetClip(i, head);
    EXPECT_FALSE(scream->use) << "clip " << i;
  }
  scream->SetClip(0, nullptr);
  EXPECT_FALSE(scream->use) << "no head";
  EXPECT_EQ(scream->object().Parent(), nullptr);
}

TEST_F(SoundPoolsTest, ScreamDestroyedWithItsHeadIsNeverOfferedAgain) {
  const size_t pool = Scream::screams.size();
  ASSERT_GE(pool, 2u);
  Scream* first = FirstIdle(Scream::screams);
  first->SetClip(1, head);
  // The scream hangs under the head by now, so destroying the head takes the scream with it.
  world.Destroy(head);
  EXPECT_NE(FirstIdle(Scream::screams), first) << "gone in this frame already";

  // Waits beyond the busy time to show that its passing does not bring the destroyed scream back
  // into use.
  ScaledSeconds(Scream::kBusyTime + 0.2);
  EXPECT_EQ(Scream::screams.size(), pool) << "the entry stays until the next scene load";
  EXPECT_FALSE(Scream::screams.front()) << "the destroyed entry tests as none";
  Scream* next = FirstIdle(Scream::screams);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next, Scream::screams[1].Get());
}

TEST_F(SoundPoolsTest, IdleScreamDestroyedThisFrameIsNotOffered) {
  Scream* doomed = FirstIdle(Scream::screams);
  world.Destroy(&doomed->object());
  EXPECT_NE(FirstIdle(Scream::screams), doomed);
  Object* other = world.CreateObject("Other head");
  // The call is made in the same frame as the destruction, while the pointer can still be used.
  // Nothing may touch it after the frame below.
  doomed->SetClip(0, other);
  EXPECT_EQ(doomed->object().Parent(), nullptr) << "a destroyed scream does not attach itself";
  world.RunFrame(kDt);
}

TEST_F(SoundPoolsTest, CutsInQuickSuccessionUseDifferentSources) {
  SoundSlice* first = FirstIdle(SoundSlice::slices);
  // StartRoutine runs the routine up to its first wait before it returns, so the source is marked
  // busy and has its clip at once. A second cut in the same frame therefore cannot be given the
  // same source.
  cutter->StartRoutine(first->PlaySlice());
  EXPECT_TRUE(first->use) << "busy once the start returns";
  EXPECT_NE(first->source->clip, nullptr);
  SoundSlice* second = FirstIdle(SoundSlice::slices);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  cutter->StartRoutine(second->PlaySlice());

  // Both slices were started together, so one wait covers both. The extra 0.02 s is a little more
  // than a frame.
  ScaledSeconds(SoundSlice::kBusyTime + 0.02);
  EXPECT_FALSE(first->use);
  EXPECT_FALSE(second->use);
  EXPECT_EQ(FirstIdle(SoundSlice::slices), first);
}

TEST_F(SoundPoolsTest, SingleSourceSilencesTheSecondCut) {
  while (SoundSlice::slices.size() > 1) {
    // The object is destroyed before its handle is removed, because the handle is the way to reach
    // it. Removing the handle as well leaves a list of exactly one entry.
    world.Destroy(&SoundSlice::slices.back()->object());
    SoundSlice::slices.pop_back();
  }
  world.RunFrame(kDt);
  SoundSlice* only = FirstIdle(SoundSlice::slices);
  cutter->StartRoutine(only->PlaySlice());
  // The slice pool does not grow when all its sources are busy; the caller gets null and has to
  // cope with it.
  EXPECT_EQ(FirstIdle(SoundSlice::slices), nullptr) << "the second cut within 0.1 s finds nothing";
}

TEST_F(SoundPoolsTest, SliceStaysBusyWhenTheBladeGoesFirst) {
  SoundSlice* slice = FirstIdle(SoundSlice::slices);
  cutter->StartRoutine(slice->PlaySlice());
  world.Destroy(&cutter->object());
  // Three times the busy time rules out a late release. The flag is cleared by the routine, which
  // ended with the cutter, so the source is lost to the pool.
  ScaledSeconds(SoundSlice::kBusyTime * 3);
  EXPECT_TRUE(slice->use) << "its routine belonged to the blade";
}

TEST_F(SoundPoolsTest, SceneLoadLeavesOnlyTheNewSceneInThePools) {
  world.RegisterScene(1, "Mode 1", [](World& w) { content::BuildPlaySounds(w); });
  const size_t screams = Scream::screams.size(), slices = SoundSlice::slices.size();
  // Kept only as an address to compare with. The object belongs to the old scene and must not be
  // used after the load.
  Object* old = &Scream::screams.front()->object();
  ASSERT_TRUE(world.LoadScene(1));
  world.RunFrame(kDt);
  world.RunFrame(kDt);
  EXPECT_EQ(Scream::screams.size(), screams);
  EXPECT_EQ(SoundSlice::slices.size(), slices);
  for (auto& s : Scream::screams) {
    ASSERT_TRUE(s) << "no entry of the old scene is left";
    EXPECT_NE(&s->object(), old);
  }
}

}  // namespace
}  // namespace hm::test
