/*
 * Brings up each of the game's screens at the size of a phone, once per language, and measures
 * every shown text and enabled button against the smallest usable size. A table of moments drives
 * it: each names a scene and a function that opens a panel, notice or end of round in it. The test
 * loads the scene, runs frames so that its objects exist, calls that function, runs more frames
 * and then walks all objects. One renderer serves all the tests, because measuring type needs a
 * font.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/MissionTemplates.h"
#include "content/Scenes.h"
#include "missions/Missions.h"
#include "platform/core/World.h"
#include "platform/gfx/Renderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "progression/SawButton.h"
#include "progression/SceneNames.h"
#include "round/HealthManager.h"
#include "round/MngrGhosts.h"
#include "screens/Menu.h"
#include "screens/UI.h"
#include "support/scene_fixture.h"

namespace hm::test {
namespace {

/// A phone held sideways, in CSS pixels: the page's canvas at a device pixel ratio of 1.
constexpr Vec2 kPhone{844, 390};
/// The smallest type (its size, as CSS's font-size) and control a thumb and an eye can use.
constexpr int kSmallestType = 12;
// Applies to both sides: a button of 200 x 43 px fails.
constexpr float kSmallestControl = 44;

/// A moment of one screen: the scene, then what the player has opened or been shown.
struct Moment {
  const char* name;
  const char* scene;
  // Does nothing by default, so a row that wants the scene as it loads gives only two fields.
  std::function<void(World&)> show = [](World&) {};
};

// Switches on every object with one of these names; a name that matches nothing is passed over
// without an error.
void ShowAll(World& world, const std::vector<std::string>& names) {
  for (Object* o : world.AllObjects())
    for (const std::string& name : names)
      if (o->name == name) o->SetActive(true);
}

// Dereferenced unchecked, so the loaded scene must hold a Menu.
Menu& TheMenu(World& world) { return *world.FindObjectOfType<Menu>(); }

/// Three cards on the HUD, completed, as a game shows them.
void CompleteThreeCards(World& world) {
  // Needs a live HUD, so this is called only for moments of the play scene.
  UI& hud = *UI::inst.Get();
  const std::vector<Handle<Object>> templates = content::BuildMissionTemplates(world);
  for (int i = 0; i < 3 && i < static_cast<int>(templates.size()); ++i) {
    Object* card = world.Instantiate(*templates[static_cast<size_t>(i)].Get(), &hud.object());
    auto* mission = card->GetComponent<Missions>();
    mission->sizeDelta = {content::kCardWidth, content::kCardHeight};
    // The cards stand side by side, at x of 0, 1 and 2 card widths.
    mission->position = {static_cast<float>(i) * content::kCardWidth, 0, 0};
    mission->SetDeltaSize();
    mission->helper = true;
  }
}

/// Everything the HUD can show during play at once: the saw and its message, every notice.
void ShowPlayNotices(World& world) {
  UI& hud = *UI::inst.Get();
  if (Object* saw = hud.btn_Saw.Get()) saw->SetActive(true);
  // Replaces the count with a message, so that the longer text is measured too.
  if (Text* label = hud.txt_CountSaw.Get()) label->text = "Need Stickman!";
  ShowAll(world, {"txtWarningWave", "txtSwipeHint", "txt_Warning", "txtSawHint", "txtTip_0", "txtTip_1", "txtTip_2"});
  CompleteThreeCards(world);
}

const Moment kMoments[] = {
    {"menu, the modes", kMenuSceneName},
    {"menu, the missions", kMenuSceneName, [](World& w) { TheMenu(w).OpenMode_1(); }},
    {"menu, mode 2", kMenuSceneName, [](World& w) { TheMenu(w).OpenMode_2(); }},
    {"menu, the quit question", kMenuSceneName, [](World& w) { TheMenu(w).AskExit(true); }},
    {"menu, the reward notice", kMenuSceneName, [](World& w) { TheMenu(w).ShowReward(); }},
    {"menu, +1 saw ready", kMenuSceneName, [](World& w) { ShowAll(w, {"btnReward"}); }},
    {"menu, +1 saw after a game", kMenuSceneName,
     [](World& w) {
       // This flag is static and would carry over to later moments; the test sets it back to true
       // before each one.
       SawButton::videoSawEarned = false;
       ShowAll(w, {"btnReward"});
     }},
    {"blade shop", kBladesSceneName, [](World& w) { ShowAll(w, {"p_Notice"}); }},
    {"board shop", kBoardsSceneName, [](World& w) { ShowAll(w, {"p_Notice"}); }},
    {"play", kPlaySceneName, ShowPlayNotices},
    {"pause", kPlaySceneName, [](World&) { UI::inst->Pause(true); }},
    {"blood colour", kPlaySceneName, [](World&) { UI::inst->OpenPanelColorBlood(); }},
    {"game over", kPlaySceneName,
     [](World& w) {
       HealthManager::health = 0;
       UI::inst->StartRoutine(UI::inst->GameOver());
       // The routine moves on only as frames run, so the label and the cards are added once it has
       // had ninety of them.
       for (int i = 0; i < 90; ++i) w.RunFrame(kFrame);
       ShowAll(w, {"txtNewBest"});
       CompleteThreeCards(w);
     }},
};

// The parameter is the language code.
class PhoneLayoutTest : public SceneTestOf<::testing::TestWithParam<const char*>> {
 protected:
  void SetUp() override {
    SceneTestOf::SetUp();
    // Set before any scene loads, so that its labels are made in this language.
    Application::OverrideLanguage(GetParam());
    // Measuring type needs the font, which the text cache opens on a renderer.
    ui.renderer = &PhoneRenderer();
    ASSERT_TRUE(ui.renderer->IsCreated());
    ui.screenSize = kPhone;
    content::RegisterScenes(world, nullptr);
  }
  void TearDown() override {
    // The override belongs to no world, so it has to be undone here or it would reach later tests.
    Application::OverrideLanguage("");
    SceneTestOf::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The size is given again before each frame, so all of them are laid out for the phone.
      if (auto* rs = world.GetSystem<RenderSystem>()) rs->screen = {static_cast<int>(kPhone.x), static_cast<int>(kPhone.y)};
      world.RunFrame(kFrame);
    }
  }
  // Names an object by its path from the root, such as Canvas/Panel/Button, so a failure can be
  // found in the scene.
  static std::string Describe(const Object& o) {
    std::string path = o.name;
    for (const Object* p = o.Parent(); p; p = p->Parent()) path = p->name + "/" + path;
    return path;
  }

  /// Outlives every test's world, whose labels free their text blocks on it.
  static Renderer& PhoneRenderer() {
    static Renderer renderer;
    // Created on first use only; a failed creation shows up in SetUp's assertion.
    if (!renderer.IsCreated()) renderer.CreateHeadless(static_cast<int>(kPhone.x), static_cast<int>(kPhone.y));
    return renderer;
  }

  UiSystem& ui = UiSystem::Of(world);
};

TEST_P(PhoneLayoutTest, EveryTextIsReadableAndEveryControlTakesAThumb) {
  ASSERT_TRUE(ui.Texts()) << "no font to measure with";
  for (const Moment& m : kMoments) {
    SCOPED_TRACE(m.name);
    SawButton::videoSawEarned = true;
    ASSERT_TRUE(world.LoadScene(m.scene));
    Frames(5);
    m.show(world);
    // Lets what was just opened be laid out before it is measured.
    Frames(2);
    int texts = 0, controls = 0;
    for (Object* o : world.AllObjects()) {
      // Objects hidden by themselves or by a parent are skipped, as are those outside the UI.
      if (!o->ActiveInHierarchy() || !o->GetComponent<RectTransform>()) continue;
      if (Text* label = o->GetComponent<Text>(); label && label->enabled() && !label->text.empty()) {
        ++texts;
        // The size as drawn is what counts, not the one the label asks for.
        const int size = ui.DrawnTextSize(*label);
        EXPECT_GE(size, kSmallestType) << Describe(*o) << " \"" << label->text << "\" is set " << size << " px high";
      }
      if (Button* button = o->GetComponent<Button>(); button && button->enabled()) {
        ++controls;
        // The screen is 844 x 390 at a pixel ratio of 1, so these pixels compare directly with the
        // CSS limit.
        const Rect r = o->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_TRUE(r.width >= kSmallestControl && r.height >= kSmallestControl)
            << Describe(*o) << " is " << r.width << " x " << r.height << " px";
      }
    }
    // Without these two counts, a screen that showed nothing would pass.
    EXPECT_GT(texts, 0);
    EXPECT_GT(controls, 0);
  }
}

// The language becomes the end of the test's name, so a failure tells which one broke the layout.
INSTANTIATE_TEST_SUITE_P(Phone, PhoneLayoutTest, ::testing::Values("en", "ru"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace hm::test
