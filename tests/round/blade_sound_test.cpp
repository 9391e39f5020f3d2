#include <vector>

#include "support/blade_fixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "round/BladeSound.h"

namespace hm::test {
namespace {

class BladeSoundTest : public BladeField {
 protected:
  void SetUp() override {
    BladeField::SetUp();
    AudioSource::mixer = &mixer;
    blade = SpawnBlade(blades.blade_3);
    Object* o = BladeTemplates::CreateBladeSound(world);
    sound = o->GetComponent<BladeSound>();
    source = o->GetComponent<AudioSource>();
    Idle(2);  // the sound looks the blade up a frame after it starts
  }
  void TearDown() override { AudioSource::mixer = nullptr; }

  /// Drags along y = 0 at `pixelsPerFrame` for `frames` frames; returns the
  /// scaled times at which a swing started, and notes where the blade stood then.
  std::vector<double> Drag(float pixelsPerFrame, int frames) {
    std::vector<double> starts;
    Vec2 p = Screen({-4, 0});
    world.input.PushPointerDown(p);
    world.RunFrame(kDt);
    bool was = sound->Playing();
    for (int f = 0; f < frames; ++f) {
      p.x += pixelsPerFrame;
      world.input.PushPointerMove(p);
      // The sound reads the blade in the physics step, before the blade moves this frame.
      const Vec3 bladeBefore = blade->object().Position();
      world.RunFrame(kDt);
      if (sound->Playing() && !was) {
        starts.push_back(world.time.time);
        bladeAtSwings.push_back(bladeBefore);
      }
      was = sound->Playing();
    }
    world.input.PushPointerUp();
    world.RunFrame(kDt);
    return starts;
  }

  Mixer mixer;
  std::vector<Vec3> bladeAtSwings;
  Blade* blade = nullptr;
  BladeSound* sound = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(BladeSoundTest, ThresholdFollowsTheScreenWidth) {
  EXPECT_FLOAT_EQ(sound->NeedForceSlice(), 1920.0f / 438.0f);
  EXPECT_EQ(sound->swings.size(), 4u);
}

TEST_F(BladeSoundTest, FastDragSwingsAtTheBlade) {
  // 60 px a frame is an axis length of 6, above 1920 / 438.
  auto starts = Drag(60, 3);
  ASSERT_FALSE(starts.empty());
  EXPECT_GE(mixer.VoiceCount(), 1);
  EXPECT_EQ(sound->object().Position(), bladeAtSwings.front())
      << "moved to the blade when the swing started";
  bool known = false;
  for (auto& c : sound->swings) known |= c == source->clip;
  EXPECT_TRUE(known);
}

TEST_F(BladeSoundTest, SlowDragIsSilent) {
  // 40 px a frame: an axis length of 4, below the threshold.
  EXPECT_TRUE(Drag(40, 20).empty());
  EXPECT_EQ(mixer.VoiceCount(), 0);
}

TEST_F(BladeSoundTest, SwingsStartAtMostOncePerLock) {
  auto starts = Drag(60, 60);
  ASSERT_GE(starts.size(), 3u);
  for (size_t i = 1; i < starts.size(); ++i)
    EXPECT_GE(starts[i] - starts[i - 1], BladeSound::kLockTime - 1e-4);
}

struct PitchCase {
  float timeScale, fixedStep, pitch;
  friend void PrintTo(const PitchCase& c, std::ostream* os) { *os << "scale " << c.timeScale; }
};

class BladeSoundPitch : public BladeSoundTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(BladeSoundPitch, SlowMotionLowersThePitch) {
  world.SetTimeSettings(GetParam().timeScale, GetParam().fixedStep);
  Drag(60, 6);
  EXPECT_FLOAT_EQ(source->pitch, GetParam().pitch);
}

INSTANTIATE_TEST_SUITE_P(Scales, BladeSoundPitch,
                         ::testing::Values(PitchCase{1.0f, 0.02f, 1.0f},
                                           PitchCase{0.3f, 0.005f, 0.38f}));

}  // namespace
}  // namespace hm::test
