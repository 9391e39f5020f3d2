#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/EffectSounds.h"
#include "content/SoundClips.h"
#include "content/Sprites.h"
#include "effects/Scream.h"
#include "effects/SoundSlice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/WarmUp.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/TextCache.h"
#include "platform/services/Application.h"
#include "platform/ui/UiSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteLibrary.h"
#include "progression/SceneNames.h"
#include "round/BladeSound.h"
#include "round/CircularSaw.h"
#include "support/scene_fixture.h"

namespace hm::test {
namespace {

// Each case runs in a process of its own, so the sounds kept for the process start unmade.
constexpr int kSoundClips = 4 + 1 + 3 + 4 + 1;  // screams, saw, cuts, swings, lost life
/// The pictures the warm-up paints: the effects, the saw, the boards, the shops' icons.
const std::vector<std::string> kLazyPictures{"decal0",   "decal2",     "spray0",     "spray3",    "flash0",
                                             "flash2",   "puff",       "sawBlade",   "glowRing",  "board",
                                             "board_coins", "board_cave", "caveStake", "bladeIcon0", "bladeIcon3"};

class WarmUpGameTest : public SceneTest {
 protected:
  void Start(Renderer* renderer) {
    RenderSystem::Of(world).renderer = renderer;
    content::RegisterScenes(world, renderer);
  }

  /// Every sound the play scene hands its components, each one there.
  void ExpectPlaySounds() {
    const auto screams = world.FindObjectsOfType<Scream>();
    ASSERT_FALSE(screams.empty());
    for (const Scream* s : screams) {
      EXPECT_EQ(s->screamClips.size(), 4u);
      for (const auto& clip : s->screamClips) EXPECT_NE(clip, nullptr);
    }
    const auto cuts = world.FindObjectsOfType<SoundSlice>();
    ASSERT_FALSE(cuts.empty());
    for (const SoundSlice* s : cuts) EXPECT_EQ(s->swings.size(), 3u);
    const BladeSound* blade = world.FindObjectOfType<BladeSound>();
    ASSERT_NE(blade, nullptr);
    EXPECT_EQ(blade->swings.size(), 4u);
    const CircularSaw* saw = world.FindObjectOfType<CircularSaw>();
    ASSERT_NE(saw, nullptr);
    EXPECT_NE(saw->GetComponent<AudioSource>()->clip, nullptr) << "the saw's whirr";
  }
};

TEST_F(WarmUpGameTest, PlayLoadedBeforeTheWarmUpRanStillHasEverySoundAndPicture) {
  Renderer renderer;
  ASSERT_TRUE(renderer.CreateHeadless(320, 180));
  Start(&renderer);
  EXPECT_EQ(content::SoundClipsMade(), 0) << "start-up makes no sound";
  for (const std::string& name : kLazyPictures)
    EXPECT_FALSE(content::GetSprite(world, name)->Painted()) << name << " is painted at start-up";

  // Straight into play, as --scene 1 does: nothing was made ahead.
  world.LoadScene(kPlaySceneIndex);
  world.RunFrame(kFrame);
  ExpectPlaySounds();
  EXPECT_EQ(content::SoundClipsMade(), 0) << "the load frame synthesises no sound: the clips are deferred";
  EXPECT_TRUE(content::GetSprite(world, "board")->Painted()) << "the board behind the first frame";
  EXPECT_GT(WarmUp::Of(world).Pending(), 0u);
  // A sound played before the warm-up reached it is made as it is played.
  const Scream* scream = world.FindObjectOfType<Scream>();
  ASSERT_NE(scream, nullptr);
  const std::shared_ptr<const AudioClip> first = scream->screamClips.front();
  EXPECT_FALSE(first->Made());
  EXPECT_GT(first->FrameCount(), 0);
  EXPECT_TRUE(first->Made());
  EXPECT_EQ(content::SoundClipsMade(), 1);
  for (const std::string& name : kLazyPictures) {
    auto sprite = content::GetSprite(world, name);
    EXPECT_NE(sprite->Texture(), 0u) << name << ", painted and uploaded when first drawn";
    EXPECT_TRUE(sprite->Painted()) << name;
  }
  WarmUp::Of(world).Finish();
  EXPECT_EQ(content::SoundClipsMade(), kSoundClips) << "the warm-up goes on making them in play";
  // The renderer goes before the fixture's world: its textures go first.
  content::SpritesOf(world).SetRenderer(nullptr);
  RenderSystem::Of(world).renderer = nullptr;
}

TEST_F(WarmUpGameTest, TheMenuMakesEverythingInSlicesInsideTheBudgetAndPlayThenMakesNothing) {
  Start(nullptr);
  WarmUp& warmUp = WarmUp::Of(world);
  // A clock that moves a millisecond each time it is read: the count of slices a frame holds
  // is then the same on every machine.
  double now = 0;
  warmUp.clock = [&now] { return now += 0.001; };
  warmUp.budget = 0.0035;
  world.LoadScene(kMenuSceneIndex);
  int frames = 0;
  for (; warmUp.Pending() > 0 && frames < 600; ++frames) {
    world.RunFrame(kFrame);
    // Read at the frame's input, before the first slice, then after each: every slice is timed
    // at 1 ms, and a third starting at 3 ms would end past 3.5.
    ASSERT_LE(warmUp.SlicesLastFrame(), 2) << "frame " << frames;
    if (frames == 0) {
      EXPECT_EQ(warmUp.SlicesLastFrame(), 0) << "the first frame is left alone";
    }
  }
  EXPECT_EQ(warmUp.Pending(), 0u) << "after " << frames << " frames";
  EXPECT_GT(frames, 20) << "the work is spread over many frames";
  EXPECT_EQ(content::SoundClipsMade(), kSoundClips);
  for (const std::string& name : kLazyPictures) EXPECT_TRUE(content::GetSprite(world, name)->Painted()) << name;

  world.LoadScene(kPlaySceneIndex);
  world.RunFrame(kFrame);
  ExpectPlaySounds();
  EXPECT_EQ(content::SoundClipsMade(), kSoundClips);
  EXPECT_EQ(warmUp.Pending(), 0u) << "the play scene queues nothing new";
}

// The HUD's score and a fresh career's hint are large outlined texts: rendered on the play
// load's frame they cost it milliseconds. The menu's warm-up makes them, and the HUD's first
// frame then draws those very blocks, renders none, at every screen shape and in either
// language; straight into play it renders them itself.
TEST_F(WarmUpGameTest, TheHudsFirstFrameDrawsTheTextBlocksTheMenuMadeAhead) {
  struct Case {
    int width, height;
    const char* language;
  };
  // The texts rendered on the play load's frame, after the menu's warm-up or straight away.
  auto rendersOnLoad = [](const Case& c, bool warmed) {
    World::ResetStatics();
    Prefs().OpenInMemory();
    Application::OverrideLanguage(c.language);
    Renderer renderer;
    EXPECT_TRUE(renderer.CreateHeadless(c.width, c.height));
    size_t renders = 0;
    {
      World game;
      RenderSystem::Of(game).renderer = &renderer;
      UiSystem::Of(game).renderer = &renderer;
      content::RegisterScenes(game, &renderer);
      if (warmed) {
        game.LoadScene(kMenuSceneIndex);
        game.RunFrame(kFrame);
        WarmUp::Of(game).Finish();
        game.RunFrame(kFrame);
      }
      TextCache& texts = *UiSystem::Of(game).Texts();
      const size_t before = texts.Renders();
      game.LoadScene(kPlaySceneIndex);
      game.RunFrame(kFrame);
      renders = texts.Renders() - before;
      content::SpritesOf(game).SetRenderer(nullptr);
      RenderSystem::Of(game).renderer = nullptr;
      UiSystem::Of(game).renderer = nullptr;
    }
    Application::Reset();
    return renders;
  };
  for (const Case& c : {Case{1280, 720, "en"}, Case{1080, 1920, "en"}, Case{2400, 1080, "ru"}})
    EXPECT_EQ(rendersOnLoad(c, true), 0u) << c.width << "x" << c.height << " " << c.language;
  EXPECT_GE(rendersOnLoad({1280, 720, "en"}, false), 2u) << "the score and the hint, rendered when first drawn";
}

// The warm-up makes the longest sounds a stretch of their synthesis at a time: the same clips.
TEST(SoundMakingTest, TheScreamsAndTheSawMadeInStretchesAreTheWholeClips) {
  for (int face = 0; face <= EffectSounds::kScreams; ++face) {
    const bool saw = face == EffectSounds::kScreams;
    ClipMaking making = saw ? EffectSounds::SawMaking() : EffectSounds::ScreamMaking(face);
    int stretches = 1;
    while (!making.Step()) ++stretches;
    EXPECT_GT(stretches, 10) << face;
    const auto stepped = making.Finish();
    const auto whole = saw ? EffectSounds::Saw() : EffectSounds::Scream(face);
    ASSERT_NE(stepped, nullptr);
    EXPECT_EQ(stepped->Name(), whole->Name());
    EXPECT_EQ(stepped->Samples(), whole->Samples()) << face;
  }
  EXPECT_EQ(EffectSounds::ScreamMaking(EffectSounds::kScreams).Finish(), nullptr) << "no such face";
}

}  // namespace
}  // namespace hm::test
