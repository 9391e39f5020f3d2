#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "content/Scenes.h"
#include "content/Sprites.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/TextCache.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "progression/SceneNames.h"
#include "support/scene_fixture.h"

namespace hm::test {
namespace {

/// The start as a window makes it: the first scene built before the first frame, its labels'
/// texts made and its pictures painted ahead, each in slices.
class FirstFrameTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(renderer.IsCreated() || renderer.CreateHeadless(844, 390));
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
    SceneTest::TearDown();
  }
  /// Pictures the next frame would paint when drawing them.
  int Unpainted() {
    int n = 0;
    world.ForEachObjectOfType<SpriteRenderer>([&](SpriteRenderer* s) { n += s->enabled() && s->sprite && !s->sprite->Painted(); });
    world.ForEachObjectOfType<UiImage>([&](UiImage* i) { n += i->enabled() && i->sprite && !i->sprite->Painted(); });
    return n;
  }

  static Renderer& Shared() {
    static Renderer r;  // outlives the fixture's world, whose labels free their blocks on it
    return r;
  }
  Renderer& renderer = Shared();
  UiSystem& ui = UiSystem::Of(world);
};

// The screen every page opens with, the menu: made ahead in slices, its first frame renders no
// text and paints no picture. (A scene whose start writes its labels or launches pictures, as the
// blades' shop and a round do, makes those in its first frame, as they cannot be known before.)
TEST_F(FirstFrameTest, AFirstFrameMadeAheadOnlyDraws) {
  for (int scene : {kMenuSceneIndex}) {
    SCOPED_TRACE("scene " + std::to_string(scene));
    world.LoadScene(scene);
    world.LoadPendingScene();
    EXPECT_EQ(world.ActiveSceneName(), world.SceneNames()[scene]) << "built before the frame";
    // Slices that run out after a few steps, one more each time: a later slice walks again
    // through what an earlier one made before it makes anything new.
    int slices = 0;
    auto slice = [&slices] {
      return std::function<bool()>([left = slices + 1]() mutable { return left-- > 0; });
    };
    while (!ui.PrepareShownTexts(slice()) && slices < 400) ++slices;
    EXPECT_GT(slices, 1) << "the labels were made over several slices";
    slices = 0;
    while (!(RenderSystem::Of(world).PaintAhead(slice()) && ui.PaintShownPictures(slice())) && slices < 400) ++slices;
    EXPECT_EQ(Unpainted(), 0);
    TextCache& texts = *ui.Texts();
    const size_t before = texts.Renders();
    world.RunFrame(kFrame);
    EXPECT_EQ(texts.Renders(), before) << "the first frame rendered a text";
    EXPECT_EQ(Unpainted(), 0) << "the first frame found a picture to paint";
  }
}

// A picture is painted ahead a stretch at a time, not whole: a slice with room for one step
// leaves the menu's board half painted, so no slice of the start holds the page up for all of it.
TEST_F(FirstFrameTest, PicturesAreMadeAheadAStretchAtATime) {
  world.LoadScene(kMenuSceneIndex);
  world.LoadPendingScene();
  std::set<const Sprite*> pictures;
  world.ForEachObjectOfType<SpriteRenderer>([&](SpriteRenderer* s) {
    if (s->enabled() && s->sprite && !s->sprite->Painted()) pictures.insert(s->sprite.get());
  });
  ASSERT_FALSE(pictures.empty()) << "the menu has pictures to paint ahead";
  int slices = 0;
  auto oneStep = [] { return std::function<bool()>([left = 1]() mutable { return left-- > 0; }); };
  while (!RenderSystem::Of(world).PaintAhead(oneStep()) && slices < 5000) ++slices;
  EXPECT_GT(slices, static_cast<int>(pictures.size())) << "each slice painted a whole picture";
  for (const Sprite* picture : pictures) EXPECT_TRUE(picture->Painted()) << picture->name;
}

}  // namespace
}  // namespace hm::test
