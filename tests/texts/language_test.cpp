/*
 * Tests that on-screen labels turn from English to Russian by exact lookup of their English text.
 * The first tests check the table and the direct calls on a string or a lone label. The fixtures
 * with a world then check the path through a scene: a hook covers the built labels, a frame starts
 * them, and each started label is translated once by a manager that then removes itself. The
 * language override outlives any single test's world, so tests reset the statics around themselves
 * and set the language before loading a scene.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/PlayScene.h"
#include "content/Scenes.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "texts/Language.h"
#include "texts/LngManager.h"
#include "support/case_name.h"
#include "support/scene_fixture.h"

namespace hm::test {
namespace {

TEST(LanguageTable, HoldsEveryPairOnceKeyedByItsExactEnglishText) {
  const auto& table = Language::Table();
  // The 59 texts the scenes were first authored with, the 13 of the career around the round and
  // the 3 that say how to get a saw.
  EXPECT_EQ(table.size(), 75u);
  std::set<std::string> english;
  for (const auto& [en, ru] : table) {
    // The set's insert reports false for a text it already holds, so a repeated English key fails
    // here even when the row count is right.
    EXPECT_TRUE(english.insert(en).second) << "twice: " << en;
    EXPECT_STRNE(ru, "") << en;
    // Looking each row up by its own key proves the lookup reaches that row. A null result would
    // fail this comparison, not crash it, because the string macros accept null.
    EXPECT_STREQ(Language::Russian(en), ru);
  }
  // Rows whose exact form is easy to get wrong.
  EXPECT_STREQ(Language::Russian("Get Ready! Wave is Approaching "), "Приготовься! Приближается волна");
  EXPECT_STREQ(Language::Russian("Required Level\n-= 4 =-"), "Требуется уровень\n-= 4 =-");
  EXPECT_STREQ(Language::Russian("Earn 188 score. Again number 8 :)"), "Заработайте 188 очков. Ага, снова число 8 :)");
  EXPECT_STREQ(Language::Russian("+1 saw"), "+1 пила");
  EXPECT_STREQ(Language::Russian("The blade infects a defilement stickman with a probability of 35%. +5 Points for infecting"),
               "С вероятность 35% клинок заразит стикмена скверной. +5 Очков за заражение");
}

TEST(LanguageTable, TranslateGivesTheCodesTextsInTheSystemsLanguage) {
  World::ResetStatics();
  Application::OverrideLanguage("ru");
  EXPECT_EQ(Language::Translate("Not enough coins"), "Не хватает монет");
  // A text with no row comes back unchanged, unlike Russian(), whose null result callers must test
  // for.
  EXPECT_EQ(Language::Translate("no such row"), "no such row");
  Application::OverrideLanguage("en");
  EXPECT_EQ(Language::Translate("Not enough coins"), "Not enough coins");
  World::ResetStatics();
}

struct SetLanguageCase {
  const char* name;
  const char* system;  ///< what --lang would say
  const char* text;
  const char* expected;
};

// Resets on both sides of each case, so an override left by an earlier test cannot leak in and
// this one's cannot leak out.
class SetLanguageTest : public ::testing::TestWithParam<SetLanguageCase> {
 protected:
  void SetUp() override { World::ResetStatics(); }
  void TearDown() override { World::ResetStatics(); }
};

// Size and colour get values unlike one another, so the checks after the call show that
// translation replaces the text and leaves the styling alone.
TEST_P(SetLanguageTest, TranslatesOnlyAnExactRowOnARussianSystem) {
  const SetLanguageCase& c = GetParam();
  Application::OverrideLanguage(c.system);
  Text label;
  label.text = c.text;
  label.fontSize = 77;
  label.color = Color{0.1f, 0.2f, 0.3f, 1};
  Language::SetLanguage(label);
  EXPECT_EQ(label.text, c.expected);
  EXPECT_EQ(label.fontSize, 77);
  EXPECT_FLOAT_EQ(label.color.g, 0.2f);
}

// Several rows come in near pairs that differ in one detail: letter case, a trailing space, or a
// newline against a space. With "ru", "PAUSE" gives "ПАУЗА" while "Pause" stays as it is, so
// trimming or case folding in the lookup would break a case here.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetLanguageTest,
    ::testing::Values(SetLanguageCase{"pause", "ru", "PAUSE", "ПАУЗА"},
                      SetLanguageCase{"pause_in_other_case", "ru", "Pause", "Pause"},
                      SetLanguageCase{"warning_with_its_space", "ru", "Get Ready! Wave is Approaching ",
                                      "Приготовься! Приближается волна"},
                      SetLanguageCase{"warning_without_the_space", "ru", "Get Ready! Wave is Approaching",
                                      "Get Ready! Wave is Approaching"},
                      SetLanguageCase{"lock_on_two_lines", "ru", "Required Level\n-= 3 =-", "Требуется уровень\n-= 3 =-"},
                      SetLanguageCase{"lock_on_one_line", "ru", "Required Level -= 3 =-", "Required Level -= 3 =-"},
                      SetLanguageCase{"empty", "ru", "", ""},
                      SetLanguageCase{"unknown", "ru", "Score:0", "Score:0"},
                      SetLanguageCase{"english_system", "en", "PAUSE", "PAUSE"},
                      SetLanguageCase{"german_system", "de", "PAUSE", "PAUSE"},
                      SetLanguageCase{"german_system_lock", "de_DE", "Required Level\n-= 2 =-", "Required Level\n-= 2 =-"}),
    CaseName());

/// A world whose scenes get every label covered as the game's scenes do.
class LngManagerTest : public ::testing::Test {
 protected:
  // The hook has to be in place before Load() builds a scene, or the labels of that scene would
  // not be covered.
  void SetUp() override {
    World::ResetStatics();
    Application::OverrideLanguage("ru");
    ui.screenSize = {1920, 1080};
    world.AddSceneBuiltHook(Language::CoverWorld);
  }
  void TearDown() override { World::ResetStatics(); }

  // Adds no LngManager itself, so any translation seen in these tests comes from the hook.
  Text* Label(Object* parent, const std::string& name, const std::string& text) {
    Object* o = world.CreateObject(name, parent);
    o->AddComponent<RectTransform>();
    auto* label = o->AddComponent<Text>();
    label->text = text;
    return label;
  }
  // Runs one frame after the load because labels are translated when they start, not when they are
  // built. The scene always takes index 0, so a second call in one test registers over the first.
  // A failed ASSERT_TRUE leaves only this helper, and the calling test goes on.
  void Load(World::SceneBuilder build) {
    world.RegisterScene(0, "Scene", std::move(build));
    ASSERT_TRUE(world.LoadScene(0));
    world.RunFrame(kFrame);
  }

  // Must stay declared above ui, whose initialiser uses it: members are initialised in declaration
  // order.
  World world;
  UiSystem& ui = UiSystem::Of(world);
};

/// Writes its English text into its child's label when it starts, as a mission card does.
class WritesChildText final : public ComponentOf<WritesChildText> {
 public:
  std::string text;
  // Needs the labelled child to be the first one and to exist before the first frame.
  void Start() override { object().GetChild(0)->GetComponent<Text>()->text = text; }
};

TEST_F(LngManagerTest, EveryLabelOfASceneIsTranslatedWhenItStartsAndOnlyThen) {
  Handle<Text> title, hidden, written;
  Load([&](World& w) {
    Object* root = w.CreateObject("Canvas");
    root->AddComponent<Canvas>();
    title = Label(root, "Title", "PAUSE")->HandleOf<Text>();
    Object* panel = w.CreateObject("Panel", root);
    hidden = Label(panel, "Title", "GAME OVER")->HandleOf<Text>();
    // Switched off while the scene is being built, so the label under it misses the first frame's
    // start.
    panel->SetActive(false);
    Object* card = w.CreateObject("Card", root);
    card->AddComponent<WritesChildText>()->text = "Slice off 5 heads";
    written = Label(card, "Description", "")->HandleOf<Text>();
  });
  EXPECT_EQ(title->text, "ПАУЗА");
  EXPECT_EQ(title->object().GetComponent<LngManager>(), nullptr) << "the manager removes itself";
  EXPECT_EQ(written->text, "Отрежьте 5 бошек") << "a text written at start is translated after it";
  EXPECT_EQ(hidden->text, "GAME OVER") << "an inactive label has not started yet";
  // The label itself was never switched off; activating its parent is enough to let it start in
  // the next frame.
  hidden->object().Parent()->SetActive(true);
  world.RunFrame(kFrame);
  EXPECT_EQ(hidden->text, "ИГРА ОКОНЧЕНА");
  // Translated once: what code writes later stays as written.
  title->text = "PAUSE";
  // Switching off and on again would expose a translation tied to activation. "PAUSE" has a row,
  // so it would turn into "ПАУЗА" if anything still watched this label.
  title->object().SetActive(false);
  title->object().SetActive(true);
  world.RunFrame(kFrame);
  EXPECT_EQ(title->text, "PAUSE");
}

// The loaded scene holds only a canvas. The label reaches the world through Instantiate(), after
// the build is over, so covering the scene's own objects once would not be enough.
TEST_F(LngManagerTest, CopiesOfTemplatesMadeAfterTheLoadAreTranslatedToo) {
  Object* card = world.CreateTemplate("MissionCard");
  card->AddComponent<RectTransform>();
  Object* description = world.CreateTemplate("Description", card);
  description->AddComponent<RectTransform>();
  description->AddComponent<Text>()->text = "Play 5 games";
  Object* canvas = nullptr;
  Load([&](World& w) {
    canvas = w.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  });
  Object* copy = world.Instantiate(*card, canvas);
  world.RunFrame(kFrame);
  EXPECT_EQ(copy->Find("Description")->GetComponent<Text>()->text, "Сыграйте 5 игр");
}

TEST_F(LngManagerTest, ANonRussianSystemChangesNoLabel) {
  for (const char* system : {"en", "de", "fr_FR"}) {
    SCOPED_TRACE(system);
    // Set before each Load(), so the label starts under the language being tried.
    Application::OverrideLanguage(system);
    Handle<Text> label;
    Load([&](World& w) { label = Label(w.CreateObject("Canvas"), "Title", "Color Blood")->HandleOf<Text>(); });
    EXPECT_EQ(label->text, "Color Blood");
  }
}

/// The game's own scenes, built as the app builds them, on a Russian system.
class GameScenesInRussian : public ::testing::Test {
 protected:
  void SetUp() override {
    World::ResetStatics();
    // Keeps preferences in memory, and does so before the scenes are registered, so that a
    // player's saved values do not sway the result.
    Prefs().OpenInMemory();
    Application::OverrideLanguage("ru");
    ui.screenSize = {1920, 1080};
    content::RegisterScenes(world, nullptr);
  }
  void TearDown() override { World::ResetStatics(); }

  World world;
  UiSystem& ui = UiSystem::Of(world);
};

// Russian() finds only English keys, so a non-null answer marks a label still in English;
// translated labels and texts without a row, such as scores, are skipped.
TEST_F(GameScenesInRussian, NoStartedLabelShowsATableTextInEnglishAndTheRestWaitToBeTranslated) {
  int scenes = 0;
  for (int index = 0; index < 32; ++index) {
    if (!world.HasScene(index) || index == content::kDemoSceneIndex) continue;
    SCOPED_TRACE("scene " + std::to_string(index));
    ++scenes;
    ASSERT_TRUE(world.LoadScene(index));
    // Several frames give labels and the code that writes them time to start before the texts are
    // judged.
    for (int f = 0; f < 10; ++f) world.RunFrame(kFrame);
    for (Object* o : world.AllObjects()) {
      const Text* label = o->GetComponent<Text>();
      if (!label || !Language::Russian(label->text)) continue;
      // Still English only where the label has not started: it then carries its manager.
      EXPECT_FALSE(o->ActiveInHierarchy()) << o->name << " reads \"" << label->text << "\"";
      EXPECT_NE(o->GetComponent<LngManager>(), nullptr) << o->name << " will never be translated";
    }
  }
  // Guards against an empty pass: were no scenes registered, the loop would skip every index and
  // check nothing.
  EXPECT_GE(scenes, 2);
}

TEST_F(GameScenesInRussian, TheGameOverLevelLineKeepsClearOfItsBadge) {
  ASSERT_TRUE(world.LoadScene(kPlaySceneIndex));
  world.RunFrame(kFrame);
  Object* line = nullptr;
  Object* badge = nullptr;
  for (Object* o : world.AllObjects()) {
    if (o->name == "txt_level") line = o;
    if (o->name == "LevelBadge") badge = o;
  }
  ASSERT_NE(line, nullptr);
  ASSERT_NE(badge, nullptr);
  // The line draws inside its box (it shrinks to fit), so a gap between the boxes is a gap on screen.
  EXPECT_TRUE(line->GetComponent<Text>()->shrinkToFit);
  const Rect lineBox = line->GetComponent<RectTransform>()->WorldRect();
  const Rect badgeBox = badge->GetComponent<RectTransform>()->WorldRect();
  // Measures from the badge's right edge to the line's left edge. With a badge ending at 300, a
  // line starting at 320 passes and one at 319 fails; an overlap gives a negative gap and fails
  // too.
  EXPECT_GE(lineBox.x - badgeBox.xMax(), 20) << "canvas units between the badge and the line";
}

}  // namespace
}  // namespace hm::test
