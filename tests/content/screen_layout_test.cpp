#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "content/PlayScene.h"
#include "content/Scenes.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/case_name.h"

namespace hm::test {
namespace {

constexpr float kFrame = 1.0f / 60;
/// Rects meeting edge to edge after float rounding are not an overlap.
constexpr float kSlack = 0.5f;

struct ScreenCase {
  const char* name;
  Vec2 size;
};

const ScreenCase kScreens[] = {
    {"full_hd", {1920, 1080}}, {"hd", {1280, 720}},          {"four_by_three", {1024, 768}},
    {"ultrawide", {2560, 1080}}, {"portrait", {1080, 1920}}, {"narrow_portrait", {720, 1600}},
};

/// Each scene's widgets that must stay on the screen, and the pairs of them that must never
/// cover each other, whatever the screen's shape.
struct SceneLayout {
  int scene;
  std::vector<std::string> onScreen;
  std::vector<std::pair<std::string, std::string>> apart;
};

const SceneLayout kMenu{
    kMenuSceneIndex,
    {"Coins", "Level", "Sound", "Exit", "Title", "OpenMode_1", "OpenMode_2", "OpenBlades", "OpenBoards", "imageAd"},
    {{"Coins", "Sound"},
     {"Level", "Sound"},
     {"Sound", "Exit"},
     {"Title", "OpenMode_1"},
     {"OpenMode_1", "OpenMode_2"},
     {"OpenMode_2", "imageAd"},
     {"OpenMode_2", "OpenBlades"},
     {"OpenBoards", "imageAd"},
     {"OpenBlades", "OpenBoards"}}};

const SceneLayout kHud{
    kPlaySceneIndex,
    {"txt_score", "healths", "Pause_true", "OpenPanelColorBlood", "MngrGhosts", "txtSwipeHint"},
    {{"txt_score", "healths"},
     {"txt_score", "Pause_true"},
     {"healths", "Pause_true"},
     {"Pause_true", "OpenPanelColorBlood"},
     {"Pause_true", "MngrGhosts"},
     {"OpenPanelColorBlood", "MngrGhosts"},
     {"healths", "MngrGhosts"},
     {"txt_score", "MngrGhosts"}}};

class ScreenLayoutTest : public ::testing::TestWithParam<ScreenCase> {
 protected:
  void SetUp() override {
    World::ResetStatics();
    Prefs().OpenInMemory();
    ui.screenSize = GetParam().size;
    content::RegisterScenes(world, nullptr);
  }
  void TearDown() override { World::ResetStatics(); }

  void Check(const SceneLayout& layout) {
    ASSERT_TRUE(world.LoadScene(layout.scene));
    for (int i = 0; i < 3; ++i) {
      // A scene with a camera takes its screen from the world renderer, made with the scene.
      if (auto* rs = world.GetSystem<RenderSystem>())
        rs->screen = {static_cast<int>(ui.screenSize.x), static_cast<int>(ui.screenSize.y)};
      world.RunFrame(kFrame);
    }
    const Rect screen{-kSlack, -kSlack, ui.screenSize.x + 2 * kSlack, ui.screenSize.y + 2 * kSlack};
    for (const std::string& name : layout.onScreen) {
      Rect r = RectOf(name);
      EXPECT_TRUE(r.x >= screen.x && r.y >= screen.y && r.xMax() <= screen.xMax() && r.yMax() <= screen.yMax())
          << name << " leaves the screen: " << Describe(r);
    }
    for (const auto& [a, b] : layout.apart) {
      Rect ra = RectOf(a), rb = RectOf(b);
      const bool overlap = ra.x + kSlack < rb.xMax() && rb.x + kSlack < ra.xMax() && ra.y + kSlack < rb.yMax() &&
                           rb.y + kSlack < ra.yMax();
      EXPECT_FALSE(overlap) << a << " " << Describe(ra) << " covers " << b << " " << Describe(rb);
    }
  }

  Rect RectOf(const std::string& name) {
    Object* o = ui.FindActiveWidget(name);
    EXPECT_TRUE(o) << "no active widget " << name;
    const auto* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->ScreenRect() : Rect{};
  }
  static std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
  }

  World world;
  UiSystem& ui = UiSystem::Of(world);
};

TEST_P(ScreenLayoutTest, MenuWidgetsStayApartAndOnScreen) { Check(kMenu); }

TEST_P(ScreenLayoutTest, PlayHudWidgetsStayApartAndOnScreen) { Check(kHud); }

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest, ::testing::ValuesIn(kScreens), CaseName{});

}  // namespace
}  // namespace hm::test
