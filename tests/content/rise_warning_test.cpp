#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/PlayHud.h"
#include "content/Sprites.h"
#include "platform/core/World.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Renderer.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/NoticeLane.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "progression/Game.h"
#include "progression/MissionCounters.h"
#include "round/MngrGhosts.h"
#include "support/case_name.h"
#include "support/scene_fixture.h"

namespace hm::test {
namespace {

struct ScreenCase {
  const char* name;
  int width, height;
};

/// The play HUD alone, drawn on black into a headless frame of the case's size, with a career
/// under way (no first-game hint in the lanes).
class RiseWarningTest : public ::testing::TestWithParam<ScreenCase> {
 protected:
  void SetUp() override {
    World::ResetStatics();
    Prefs().OpenInMemory();
    ASSERT_TRUE(renderer.CreateHeadless(GetParam().width, GetParam().height));
    ui.renderer = &renderer;
    MissionCounters::countAllAnnihilation = 1;
    content::LoadSprites(world, &renderer);
    world.RegisterScene(1, "Mode 1", [](World& w) {
      w.CreateObject("Game")->AddComponent<Game>();
      content::BuildPlayHud(w);
    });
    ASSERT_TRUE(world.LoadScene(1));
    Frames(2);
  }
  void TearDown() override { World::ResetStatics(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
  }
  Image Draw() {
    renderer.Clear(Color::Black());
    Frames(1);
    Image frame;
    EXPECT_TRUE(renderer.ReadPixels(frame));
    return frame;
  }
  /// Pixels of screen row y (pixels from the bottom) between x0 and x1 that anything lit.
  static int LitInRow(const Image& frame, int y, int x0, int x1) {
    int n = 0;
    for (int x = std::max(x0, 0); x < std::min(x1, frame.Width()); ++x) {
      const Color c = frame.GetPixel(x, frame.Height() - 1 - y);
      n += std::max({c.r, c.g, c.b}) > 16.0f / 255;
    }
    return n;
  }

  Renderer renderer;  // before the world: the labels' textures are freed on it
  World world;
  UiSystem& ui = UiSystem::Of(world);
};

// The rise warning fades where its lane shows it: while it is still plainly visible none of its
// letters reach the lane's edge, where the lane would cut them.
TEST_P(RiseWarningTest, FadesInsideItsLaneWithoutItsLettersCut) {
  auto* ghosts = world.FindObjectOfType<MngrGhosts>();
  ASSERT_TRUE(ghosts);
  for (int i = 0; i < ghosts->countGhost; ++i) ghosts->AddGhost();
  Object* warning = ghosts->txt_Warning.Get();
  ASSERT_TRUE(warning);
  const Text* text = warning->GetComponent<Text>();
  ASSERT_TRUE(text);
  // Drawn from the frame its fade begins; until then nobody reads the pictures.
  ui.renderer = nullptr;
  for (int frame = 0; frame < 400 && text->color.a >= 1; ++frame) Frames(1);
  ui.renderer = &renderer;
  int fadeFrames = 0, inkedFrames = 0;
  for (int frame = 0; frame < 200 && warning->ActiveSelf(); ++frame) {
    const Image picture = Draw();
    const Object* lane = warning->Parent();
    if (!warning->ActiveSelf() || !lane) continue;
    ++fadeFrames;
    if (text->color.a < 0.2f) continue;  // all but gone: what the lane cuts then no one sees
    const Rect r = lane->GetComponent<RectTransform>()->ScreenRect();
    const int x0 = static_cast<int>(std::ceil(r.x)), x1 = static_cast<int>(std::floor(r.xMax()));
    const int top = static_cast<int>(std::floor(r.yMax())) - 1, bottom = static_cast<int>(std::ceil(r.y));
    EXPECT_EQ(LitInRow(picture, top, x0, x1), 0)
        << "at alpha " << text->color.a << " the lane cuts the warning's letters along its top edge";
    EXPECT_EQ(LitInRow(picture, bottom, x0, x1), 0)
        << "at alpha " << text->color.a << " the lane cuts the warning's letters along its bottom edge";
    int inked = 0;
    for (int y = bottom; y <= top; ++y) inked += LitInRow(picture, y, x0, x1);
    inkedFrames += inked > 100;
  }
  EXPECT_GT(fadeFrames, MngrGhosts::kWarningFadeFrames / 2) << "the warning never faded";
  EXPECT_GT(inkedFrames, MngrGhosts::kWarningFadeFrames / 2) << "the warning drew nothing in its lane";
}

INSTANTIATE_TEST_SUITE_P(Screens, RiseWarningTest,
                         ::testing::Values(ScreenCase{"hd", 1280, 720}, ScreenCase{"phone", 844, 390},
                                           ScreenCase{"portrait", 1080, 1920}),
                         CaseName());

}  // namespace
}  // namespace hm::test
