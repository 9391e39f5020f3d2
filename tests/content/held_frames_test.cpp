#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/Sprites.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Renderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/ui/UiSystem.h"
#include "progression/SceneNames.h"
#include "support/screen_fixture.h"

namespace hm::test {
namespace {

/// The game's screens drawn as a window draws them, holding back unchanged frames, with every
/// frame also read: a frame held back must have exactly the pixels of the one before it.
class HeldGameFramesTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_TRUE(renderer.IsCreated() || renderer.CreateHeadless(640, 360));
    renderer.HoldUnchangedFrames(true);
    RenderSystem& render = RenderSystem::Of(world);
    render.renderer = &renderer;
    ui.renderer = &renderer;
    ui.drawInRender = false;
    render.afterWorld = [this] { ui.Draw(); };
    content::RegisterScenes(world, &renderer);
  }
  void TearDown() override {
    RenderSystem::Of(world).afterWorld = nullptr;
    content::SpritesOf(world).SetRenderer(nullptr);
    RenderSystem::Of(world).renderer = nullptr;
    ui.renderer = nullptr;
    ScreenTest::TearDown();
  }

  /// Runs frames, each read after its drawing; counts the frames held back and fails on one
  /// held back whose pixels differ from the frame before.
  void Watch(int frames, const std::string& where) {
    for (int i = 0; i < frames; ++i) {
      world.RunFrame(kFrame);
      const bool unchanged = renderer.Unchanged();
      Image now;
      ASSERT_TRUE(renderer.ReadPixels(now));
      const bool same = last.Width() == now.Width() &&
                        std::equal(now.Data(), now.Data() + now.Width() * now.Height() * 4, last.Data());
      if (unchanged) {
        ++held;
        EXPECT_TRUE(same) << where << ", frame " << i << ": held back, but its pixels differ";
      }
      if (!same) ++changed;
      renderer.Present();
      last = std::move(now);
    }
  }

  /// Outlives the fixture's world, whose widgets free their text blocks on it as they go.
  static Renderer& Shared() {
    static Renderer r;
    return r;
  }
  Renderer& renderer = Shared();
  Image last;
  int held = 0;
  int changed = 0;
};

// The screens a player rests on: the menu with its flying stickmen, a shop, a paused round, the
// quit question over the menu. Each is watched as it comes in and settles, then after the player touches it.
// Settled, they must be held back for the most part; touched, they must change on screen; and
// no frame held back may differ from the one before it.
TEST_F(HeldGameFramesTest, AHeldBackFrameIsAlwaysThePreviousFramesPixels) {
  struct Case {
    const char* screen;
    std::function<void()> open;
    bool settles;  ///< nothing moves on it once it has come in
    std::function<void()> touch;
  };
  const std::vector<Case> cases = {
      {"the menu", [this] { world.LoadScene(kMenuSceneIndex); }, false, [this] { Click("Sound"); }},
      {"the blades' shop", [this] { world.LoadScene(kBladesSceneIndex); }, true, [this] { Click("BuyBlade_1"); }},
      {"the boards' shop", [this] { world.LoadScene(kBoardsSceneIndex); }, true, [this] { Click("BuyBoard_1"); }},
      {"a paused round",
       [this] {
         world.LoadScene(kPlaySceneIndex);
         Frames(30);
         Click("Pause_true");
       },
       true, [this] { Click("Pause_false"); }},
      {"the quit question",
       [this] {
         world.LoadScene(kMenuSceneIndex);
         Frames(2);
         world.input.PushKey("Escape");
       },
       false, [this] { Click("ExitNo"); }},
  };
  for (const Case& c : cases) {
    held = changed = 0;
    c.open();
    Watch(150, c.screen);
    if (c.settles) {
      EXPECT_GT(held, 120) << c.screen << ": settled, yet drawn every frame";
    }
    held = changed = 0;
    c.touch();
    Watch(30, std::string(c.screen) + ", touched");
    EXPECT_GT(changed, 0) << c.screen << ": touched, yet nothing changed on screen";
  }
}

}  // namespace
}  // namespace hm::test
