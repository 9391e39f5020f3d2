#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "content/MissionTemplates.h"
#include "content/PlayScene.h"
#include "effects/PoolObjects.h"
#include "missions/Missions.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/NoticeLane.h"
#include "platform/ui/Text.h"
#include "progression/MissionCounters.h"
#include "round/HealthManager.h"
#include "round/MngrGhosts.h"
#include "round/TxtWarningWave.h"
#include "screens/UI.h"
#include "content/Scenes.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/case_name.h"
#include "support/scene_fixture.h"

namespace hm::test {
namespace {

/// Rects meeting edge to edge after float rounding are not an overlap.
constexpr float kSlack = 0.5f;

bool Overlap(const Rect& a, const Rect& b) {
  return a.x + kSlack < b.xMax() && b.x + kSlack < a.xMax() && a.y + kSlack < b.yMax() && b.y + kSlack < a.yMax();
}

bool Inside(const Rect& r, const Rect& in) {
  return r.x >= in.x - kSlack && r.y >= in.y - kSlack && r.xMax() <= in.xMax() + kSlack &&
         r.yMax() <= in.yMax() + kSlack;
}

Rect ScreenRectOf(const Object& o) {
  const auto* rt = o.GetComponent<RectTransform>();
  return rt ? rt->ScreenRect() : Rect{};
}

/// The first three mission cards on the HUD, each where the menu's grid had it, as a card
/// completed in the game stands.
std::vector<Object*> CardsAtTheirMenuPlaces(World& world, UI& hud, Vec2 screenSize) {
  std::vector<Object*> cards;
  const std::vector<Handle<Object>> templates = content::BuildMissionTemplates(world);
  if (templates.size() < 3) return cards;
  // The menu records a card's centre in canvas units from the canvas's lower-left corner.
  const Canvas* canvas = hud.object().GetComponent<Canvas>();
  const Vec2 canvasSize = screenSize / canvas->ScaleFactor();
  for (int i = 0; i < 3; ++i) {
    Object* card = world.Instantiate(*templates[static_cast<size_t>(i)].Get(), &hud.object());
    auto* mission = card->GetComponent<Missions>();
    mission->sizeDelta = {content::kCardWidth, content::kCardHeight};
    const float x = static_cast<float>(i - 1) * (content::kCardWidth + content::kCardSpacing);
    mission->position = {canvasSize.x / 2 + x, canvasSize.y / 2 + content::kCardRowY, 0};
    mission->SetDeltaSize();
    cards.push_back(card);
  }
  return cards;
}

struct ScreenCase {
  const char* name;
  Vec2 size;
};

const ScreenCase kScreens[] = {
    {"full_hd", {1920, 1080}}, {"hd", {1280, 720}},          {"four_by_three", {1024, 768}},
    {"ultrawide", {2560, 1080}}, {"portrait", {1080, 1920}}, {"narrow_portrait", {720, 1600}},
};

/// Each scene's widgets that must stay on the screen, and the pairs of them that must never
/// cover each other, whatever the screen's shape. Widgets shown only at times (the reward
/// button while a video is loaded) are shown for the check.
struct SceneLayout {
  int scene;
  std::vector<std::string> onScreen;
  std::vector<std::pair<std::string, std::string>> apart;
  std::vector<std::string> shownAtTimes = {};
};

const SceneLayout kMenu{
    kMenuSceneIndex,
    {"Coins", "Saws", "Level", "Sound", "Exit", "Title", "OpenMode_1", "OpenMode_2", "OpenBlades", "OpenBoards",
     "imageAd", "btnReward"},
    {{"Coins", "Sound"},
     {"Coins", "Saws"},
     {"Saws", "Level"},
     {"Saws", "Sound"},
     {"btnReward", "OpenBlades"},
     {"btnReward", "OpenMode_2"},
     {"btnReward", "imageAd"},
     {"Level", "Sound"},
     {"Sound", "Exit"},
     {"Title", "OpenMode_1"},
     {"OpenMode_1", "OpenMode_2"},
     {"OpenMode_2", "imageAd"},
     {"OpenMode_2", "OpenBlades"},
     {"OpenBoards", "imageAd"},
     {"OpenBlades", "OpenBoards"}},
    {"btnReward"}};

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

/// Every scene of the game on a screen of the case's size; frames keep the world renderer's
/// screen at that size, since a scene with a camera takes its screen from it.
class ScreenSizeTest : public SceneTestOf<::testing::TestWithParam<ScreenCase>> {
 protected:
  void SetUp() override {
    SceneTestOf::SetUp();
    ui.screenSize = GetParam().size;
    content::RegisterScenes(world, nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      if (auto* rs = world.GetSystem<RenderSystem>())
        rs->screen = {static_cast<int>(ui.screenSize.x), static_cast<int>(ui.screenSize.y)};
      world.RunFrame(kFrame);
    }
  }
  static std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
  }

  UiSystem& ui = UiSystem::Of(world);
};

class ScreenLayoutTest : public ScreenSizeTest {
 protected:
  void Check(const SceneLayout& layout) {
    ASSERT_TRUE(world.LoadScene(layout.scene));
    Frames(3);
    for (const std::string& name : layout.shownAtTimes)
      for (Object* o : world.AllObjects())
        if (o->name == name) o->SetActive(true);
    const Rect screen{-kSlack, -kSlack, ui.screenSize.x + 2 * kSlack, ui.screenSize.y + 2 * kSlack};
    for (const std::string& name : layout.onScreen) {
      Rect r = RectOf(name);
      EXPECT_TRUE(r.x >= screen.x && r.y >= screen.y && r.xMax() <= screen.xMax() && r.yMax() <= screen.yMax())
          << name << " leaves the screen: " << Describe(r);
    }
    for (const auto& [a, b] : layout.apart) {
      Rect ra = RectOf(a), rb = RectOf(b);
      EXPECT_FALSE(Overlap(ra, rb)) << a << " " << Describe(ra) << " covers " << b << " " << Describe(rb);
    }
  }

  Rect RectOf(const std::string& name) {
    Object* o = ui.FindActiveWidget(name);
    EXPECT_TRUE(o) << "no active widget " << name;
    const auto* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->ScreenRect() : Rect{};
  }
};

TEST_P(ScreenLayoutTest, MenuWidgetsStayApartAndOnScreen) { Check(kMenu); }

TEST_P(ScreenLayoutTest, PlayHudWidgetsStayApartAndOnScreen) { Check(kHud); }

/// The result panel's window and its lines: no card may cover them, and the lines keep apart.
const char* const kResultLines[] = {"txt_gameScore", "txt_bestScore", "txtNewBest", "gameCoins", "LevelBadge",
                                    "txt_level",     "txt_experience", "Bars",      "Reset",     "OpenMenu"};

// Three cards completing as the panel shows (the game count, a level, the experience) stand
// beside the window, on the screen and apart, and cover none of its lines.
TEST_P(ScreenLayoutTest, CardsCompletedAtTheEndStandClearOfTheResultPanel) {
  ASSERT_TRUE(world.LoadScene(kPlaySceneIndex));
  Frames(3);
  UI* hud = UI::inst.Get();
  ASSERT_TRUE(hud);
  HealthManager::health = 0;
  hud->StartRoutine(hud->GameOver());
  Frames(static_cast<int>(UI::kGameOverDelay * 60) + 5);
  ASSERT_TRUE(ui.FindActiveWidget("p_GameOver"));
  // The new-best line and the level's badge each show in some games.
  if (Object* newBest = hud->txtNewBest.Get()) newBest->SetActive(true);
  if (Object* badge = hud->txt_level->object().Parent()->GetChild(1)) badge->SetActive(true);
  std::vector<Object*> cards = CardsAtTheirMenuPlaces(world, *hud, ui.screenSize);
  ASSERT_EQ(cards.size(), 3u);
  for (Object* card : cards) card->GetComponent<Missions>()->helper = true;
  Frames(1);

  const Rect screen{-kSlack, -kSlack, ui.screenSize.x + 2 * kSlack, ui.screenSize.y + 2 * kSlack};
  const Rect window = ScreenRectOf(*ui.FindActiveWidget("p_GameOver")->Find("Window"));
  for (size_t i = 0; i < cards.size(); ++i) {
    const Rect card = ScreenRectOf(*cards[i]);
    EXPECT_TRUE(Inside(card, screen)) << cards[i]->name << " leaves the screen: " << Describe(card);
    EXPECT_FALSE(Overlap(card, window)) << cards[i]->name << " " << Describe(card) << " covers the result window "
                                        << Describe(window);
    for (size_t j = i + 1; j < cards.size(); ++j)
      EXPECT_FALSE(Overlap(card, ScreenRectOf(*cards[j]))) << cards[i]->name << " covers " << cards[j]->name;
  }
  for (size_t i = 0; i < std::size(kResultLines); ++i) {
    const Rect line = RectOf(kResultLines[i]);
    EXPECT_TRUE(Inside(line, window)) << kResultLines[i] << " " << Describe(line) << " leaves the window";
    for (size_t j = i + 1; j < std::size(kResultLines); ++j) {
      const Rect other = RectOf(kResultLines[j]);
      EXPECT_FALSE(Overlap(line, other)) << kResultLines[i] << " " << Describe(line) << " covers " << kResultLines[j]
                                         << " " << Describe(other);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest, ::testing::ValuesIn(kScreens), CaseName{});

// ---------------------------------------------------------------- notices

/// The screens a phone game is played on, wide and tall.
const ScreenCase kPlayScreens[] = {
    {"hd", {1280, 720}}, {"full_hd", {1920, 1080}}, {"wide_phone", {2400, 1080}}, {"portrait", {1080, 1920}}};

/// The HUD's controls, which no notice may cover.
const char* const kControls[] = {"txt_score", "healths", "Pause_true", "OpenPanelColorBlood", "MngrGhosts",
                                 "CircularSaw", "txt_CountSaw"};

/// Everything that can pop up at one moment of play, each at the largest scale its animation
/// reaches: the saw's "Need Stickman!", the three mission cards completed at their menu places,
/// two defilement bonuses burst at the same spot over the middle card, the wave warning, and
/// either the ghosts' rise warning or, before the first cut of a fresh career, its hint.
class NoticeLayoutTest : public ScreenSizeTest {
 protected:
  void SetUp() override {
    ScreenSizeTest::SetUp();
    LoadGame();
  }
  /// A new game, with the saw control shown as after the first wave.
  void LoadGame() {
    ASSERT_TRUE(world.LoadScene(kPlaySceneIndex));
    Frames(3);
    hud = UI::inst.Get();
    ASSERT_TRUE(hud);
    if (Object* saw = hud->btn_Saw.Get()) saw->SetActive(true);
    cards.clear();
    bonuses.clear();
  }

  /// Shows every notice and gives back each one's name with its drawn rect (screen pixels),
  /// which must lie inside its lane when it has one.
  std::vector<std::pair<std::string, Rect>> ShowEverything(bool freshCareer) {
    // The hint goes at the first cut, long before any ghost has been counted.
    if (!freshCareer) ++MissionCounters::countAnnihilation;
    Frames(1);
    ShowMissionCard();
    if (Object* warning = UI::txtWarningWave.Get()) warning->SetActive(true);
    auto* ghosts = world.FindObjectOfType<MngrGhosts>();
    for (int i = 0; !freshCareer && ghosts && i < ghosts->countGhost; ++i) ghosts->AddGhost();
    // The rise warning pops 0.8 s into the rise and is at its largest 23 frames later.
    Frames(static_cast<int>(MngrGhosts::kRiseGlow * 60) + 30);
    if (Text* label = hud->txt_CountSaw.Get()) label->text = "Need Stickman!";
    BurstTwoBonuses();
    Frames(1);

    std::vector<std::pair<std::string, Rect>> shown;
    const auto second = freshCareer ? std::pair{"txtSwipeHint", 1.0f}
                                    : std::pair{"txt_Warning", MngrGhosts::kWarningLargestScale};
    for (auto [name, largest] : {std::pair{"txtWarningWave", TxtWarningWave::kLargestScale}, second}) {
      Object* o = ui.FindActiveWidget(name);
      EXPECT_TRUE(o) << name << " is not shown";
      if (!o) continue;
      o->SetLocalScale({largest, largest});
      const Rect r = ScreenRectOf(*o);
      if (const Object* lane = o->Parent()) {
        EXPECT_TRUE(Inside(r, ScreenRectOf(*lane))) << name << " " << Describe(r) << " spills out of its lane "
                                                    << Describe(ScreenRectOf(*lane));
      }
      shown.emplace_back(name, r);
    }
    for (Object* card : cards) shown.emplace_back(card->name, ScreenRectOf(*card));
    for (size_t i = 0; i < bonuses.size(); ++i) {
      Object* bonus = bonuses[i].Get();
      const Vec2 scale = bonus->LocalScale();
      bonus->SetLocalScale({1, 1});
      shown.emplace_back("bonus_" + std::to_string(i), ScreenRectOf(*bonus));
      bonus->SetLocalScale(scale);
    }
    return shown;
  }

  void ShowMissionCard() {
    cards = CardsAtTheirMenuPlaces(world, *hud, ui.screenSize);
    ASSERT_EQ(cards.size(), 3u);
  }

  void BurstTwoBonuses() {
    PoolObjects* pool = hud->scoresAdditive.Get();
    ASSERT_TRUE(pool);
    NoticeLane* lanes = NoticeLane::Find(world);
    ASSERT_TRUE(lanes);
    const Rect card = ScreenRectOf(*cards[1]);
    for (int i = 0; i < 2; ++i) {
      Object* text = pool->GetObject(1);
      ASSERT_TRUE(text);
      text->SetParent(&hud->object(), false);
      text->GetComponent<RectTransform>()->SetScreenPosition(card.Centre());
      lanes->Settle(*text);
      bonuses.push_back(text->GetHandle());
    }
  }

  /// No two of them overlap, none leaves the screen and none covers a control.
  void ExpectApart(const std::vector<std::pair<std::string, Rect>>& shown);

  UI* hud = nullptr;
  std::vector<Object*> cards;
  std::vector<Handle<Object>> bonuses;
};

TEST_P(NoticeLayoutTest, NoticesShownTogetherCoverNeitherEachOtherNorControls) {
  for (bool freshCareer : {false, true}) {
    SCOPED_TRACE(freshCareer ? "a fresh career's first game" : "a game under way");
    if (freshCareer) LoadGame();
    ExpectApart(ShowEverything(freshCareer));
  }
}

void NoticeLayoutTest::ExpectApart(const std::vector<std::pair<std::string, Rect>>& shown) {
  const Rect screen{-kSlack, -kSlack, ui.screenSize.x + 2 * kSlack, ui.screenSize.y + 2 * kSlack};
  for (size_t i = 0; i < shown.size(); ++i) {
    const auto& [name, r] = shown[i];
    EXPECT_TRUE(Inside(r, screen)) << name << " leaves the screen: " << Describe(r);
    for (size_t j = i + 1; j < shown.size(); ++j)
      EXPECT_FALSE(Overlap(r, shown[j].second))
          << name << " " << Describe(r) << " covers " << shown[j].first << " " << Describe(shown[j].second);
    for (const char* control : kControls) {
      Object* o = ui.FindActiveWidget(control);
      EXPECT_TRUE(o) << "no active control " << control;
      if (o) {
        EXPECT_FALSE(Overlap(r, ScreenRectOf(*o)))
            << name << " " << Describe(r) << " covers " << control << " " << Describe(ScreenRectOf(*o));
      }
    }
  }
}

// The glow of a rise fits the icons it has, seven and then eight, and the panel's shake shows
// as a shudder of several pixels whatever the screen.
TEST_P(NoticeLayoutTest, TheRiseGlowFitsTheIconsAndTheShakeShows) {
  auto* ghosts = world.FindObjectOfType<MngrGhosts>();
  ASSERT_TRUE(ghosts);
  auto* panel = ghosts->GetComponent<RectTransform>();
  ASSERT_TRUE(ghosts->glow.Get());
  Object* glow = &ghosts->glow->object();
  for (int icons : {7, 8}) {
    ASSERT_EQ(ghosts->countGhost, icons);
    for (int i = 0; i < icons; ++i) ghosts->AddGhost();
    float farthest = 0;
    const float pixelsPerUnit = panel->PixelsPerUnit().x;
    for (int f = 0; f < 120; ++f) {
      Frames(1);
      farthest = std::max(farthest, Vec2::Distance(panel->anchoredPosition, ghosts->anchPos) * pixelsPerUnit);
    }
    EXPECT_GE(farthest, 6.0f) << icons << " icons: the shake moves the panel by " << farthest << " pixels at most";
    const Vec2 shaken = panel->anchoredPosition;
    panel->anchoredPosition = ghosts->anchPos;
    const Rect around = panel->WorldRect();
    panel->anchoredPosition = shaken;
    const Rect lit = glow->GetComponent<RectTransform>()->WorldRect();
    EXPECT_NEAR(lit.x, around.x - ghosts->glowMargin.x, 0.5f) << icons << " icons";
    EXPECT_NEAR(lit.xMax(), around.xMax() + ghosts->glowMargin.x, 0.5f) << icons << " icons";
    EXPECT_NEAR(lit.Centre().y, around.Centre().y, 0.5f) << icons << " icons";
    Frames(540);  // past the reset, which adds an icon
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, NoticeLayoutTest, ::testing::ValuesIn(kPlayScreens), CaseName{});

}  // namespace
}  // namespace hm::test
