/*
 * Plays the game's HUD as a player would meet it, from scene start through lost lives, pause, saw
 * use and cut callouts to the result panel. The fixture registers a menu and two play scenes; a
 * test prepares the shared statics or the stored preferences, loads a scene, then clicks widgets,
 * pushes keys or starts the game-over routine. Frames carry the routines and physics steps
 * forward, at 60 per second unless a length is given. Results are read from labels, active flags,
 * time settings, the store and the state report. Loading a scene builds a new HUD, so it is
 * fetched again through UI::inst.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "content/PlayHud.h"
#include "effects/CameraShake.h"
#include "effects/EffectsCam.h"
#include "platform/ads/AdService.h"
#include "platform/ads/AdType.h"
#include "platform/ads/FakeAdService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "missions/Missions.h"
#include "platform/automation/StateReport.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Application.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "round/CutCallouts.h"
#include "round/HealthManager.h"
#include "round/Mode_1.h"
#include "round/TouchDetect.h"
#include "progression/Game.h"
#include "progression/SawButton.h"
#include "screens/Advertising.h"
#include "screens/Menu.h"
#include "screens/SwipeHint.h"
#include "screens/UI.h"
#include "round/Blade.h"
#include "support/case_name.h"
#include "support/scene_fixture.h"
#include "support/screen_fixture.h"

namespace hm::test {
namespace {

/// A blade that stays where it is: the HUD only hides and shows its object.
class StillBlade final : public ComponentOf<StillBlade, Blade> {
 public:
  // Does nothing, so no cut or score comes from the blade while a test counts points.
  void Blade1(const std::vector<RaycastHit>&, int32_t) override {}
  void Update() override {}
};

/// Stands in for the lose zone, which runs the HUD's game-over routine as its own.
class LoseZone final : public ComponentOf<LoseZone> {};

/// A frame long enough for exactly one physics step at the normal fixed step.
constexpr float kOneStep = 0.03f;

/// A play scene with a Game, a blade and the HUD, loaded as a game would be.
class HudTest : public ScreenTest {
 protected:
  // The play scenes differ in name and index but share one builder. Builders run at load time, so
  // a change to withBlade counts if it is made before Load.
  void SetUp() override {
    ScreenTest::SetUp();
    ui.screenSize = {1920, 1080};
    world.RegisterScene(0, "Menu", [](World& w) { w.CreateObject("Menu")->AddComponent<Menu>(); });
    world.RegisterScene(1, "Mode 1", [this](World& w) { BuildGame(w); });
    world.RegisterScene(2, "Mode 2", [this](World& w) { BuildGame(w); });
  }

  void BuildGame(World& w) {
    Camera::CreateMain(w, EffectsCam::kRestPosition, EffectsCam::kRestSize, Color::Black())
        ->object().AddComponent<CameraShake>();
    w.CreateObject("Game")->AddComponent<Game>();
    if (withBlade) w.CreateObject("Blade")->AddComponent<StillBlade>();
    // Points at the zone of the latest load; each load of a play scene replaces it.
    zone = w.CreateObject("LoseZone")->AddComponent<LoseZone>()->HandleOf<LoseZone>();
    content::BuildPlayHud(w);
  }

  // The extra frame lets the new scene's components run once before a test looks at them. A failed
  // ASSERT leaves this helper but not the test.
  void Load(const std::string& scene) {
    ASSERT_TRUE(world.LoadScene(scene));
    Frame();
  }
  // Usable only after a play scene has been loaded, since it dereferences the current HUD without
  // a check.
  UI& Hud() { return *UI::inst.Get(); }
  // A label that is gone gives a readable text, so the comparison fails with a message instead of
  // crashing.
  std::string TextOf(const Handle<Text>& label) { return label.Get() ? label.Get()->text : "<none>"; }
  // Time scale and physics step are set together, so they are checked together: 1 and 0.02 in
  // play, 0 and 0.05 in a pause, 0 and 0 under the colour panel.
  void ExpectTime(float scale, float step, const std::string& where) {
    EXPECT_FLOAT_EQ(world.time.timeScale, scale) << where;
    EXPECT_FLOAT_EQ(world.time.fixedDeltaTime, step) << where;
  }

  // Cleared by tests that want the HUD to find no live blade and place one from a template.
  bool withBlade = true;
  Handle<LoseZone> zone;
};

// ---------------------------------------------------------------- game start

TEST_F(HudTest, GameStartHidesPanelsAndShowsStock) {
  Load("Mode 1");
  ASSERT_TRUE(UI::inst);
  for (const char* hidden : {"p_GameOver", "txtGameOver", "p_Pause", "panelColorBlood", "txtWarningWave", "btn_Saw"})
    EXPECT_FALSE(Active(hidden)) << hidden << " should start hidden";
  EXPECT_TRUE(Active("txt_score"));
  EXPECT_FALSE(UI::gameOver);
  // The label joins the two stock strings, firstSaw and secondSaw, so this reads as ten saws.
  EXPECT_EQ(TextOf(Hud().txt_CountSaw), "10");
  // The warning waits in its notice lane of the HUD.
  ASSERT_TRUE(UI::txtWarningWave.Get());
  EXPECT_EQ(UI::txtWarningWave->name, "txtWarningWave");
  // The text's parent is the notice lane, and the lane's parent is the HUD itself.
  EXPECT_EQ(UI::txtWarningWave->Parent()->Parent(), world.FindObject("UI"));
}

TEST_F(HudTest, SawButtonShowsOnceTheCareerHasSeenAWave) {
  Menu::hideSaw = false;
  Load("Mode 1");
  EXPECT_TRUE(Active("btn_Saw"));
  EXPECT_TRUE(Active("CircularSaw"));
}

TEST_F(HudTest, WithoutALiveBladeTheSelectedTemplateIsPlaced) {
  withBlade = false;
  Object* t = world.CreateTemplate("Blade_2");
  t->AddComponent<StillBlade>();
  // The selection counts from 0 and the template names from 1, so 1 picks "Blade_2".
  Game::usedBlade = 1;
  Load("Mode 1");
  std::vector<StillBlade*> live = world.FindObjectsOfType<StillBlade>();
  // One result means the template was copied into the scene once and is not itself counted as a
  // live blade.
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0]->object().name, "Blade_2");
}

TEST_F(HudTest, ASelectedBladeWithoutATemplatePlaysAsTheFirstBlade) {
  withBlade = false;
  world.CreateTemplate("Blade_1")->AddComponent<StillBlade>();
  Game::blades[3] = true;
  // Index 3 asks for "Blade_4", which has no template here, so the HUD falls back to "Blade_1".
  Game::usedBlade = 3;  // sold by the shop before its template exists
  ::testing::internal::CaptureStderr();
  Load("Mode 1");
  const std::string log = ::testing::internal::GetCapturedStderr();
  std::vector<StillBlade*> live = world.FindObjectsOfType<StillBlade>();
  ASSERT_EQ(live.size(), 1u) << "the player is never left without a blade";
  EXPECT_EQ(live[0]->object().name, "Blade_1");
  int bladeLines = 0;
  std::istringstream lines(log);
  // Adds 1 for each line that names the blade. The notice must come once, not again on later
  // frames.
  for (std::string line; std::getline(lines, line);) bladeLines += line.find("blade 3") != std::string::npos;
  EXPECT_EQ(bladeLines, 1) << log;
  EXPECT_EQ(Game::usedBlade, 3) << "the selection itself is kept for when the blade exists";
}

TEST_F(HudTest, ScoreLineFollowsTheLanguageEveryPhysicsStep) {
  struct Case {
    const char* lang;
    const char* expected;
  };
  for (const Case& c : {Case{"en", "Score:7"}, Case{"ru", "Очки:7"}}) {
    Application::OverrideLanguage(c.lang);
    Load("Mode 1");
    // Set after the load; the label catches up in the next physics step, which the frame below is
    // long enough to hold.
    Mode_1::score = 7;
    Frame(kOneStep);
    EXPECT_EQ(TextOf(Hud().txt_score), c.expected) << c.lang;
  }
}

// ---------------------------------------------------------------- lives

TEST_F(HudTest, EachLostLifeDarkensTheIconOfTheLivesLeft) {
  struct Case {
    int32_t health;
    int darkened;  ///< -1: none
  };
  // The number of lives left is also the index of the icon to darken: 2 lives left darken icon 2,
  // the third one. 3 and -1 lie outside the icons 0 to 2 and must change nothing.
  const Case cases[] = {{2, 2}, {1, 1}, {0, 0}, {3, -1}, {-1, -1}};
  for (const Case& c : cases) {
    // A new scene brings back three white icons, so a heart darkened by the previous row cannot be
    // mistaken for this one's.
    Load("Mode 1");
    HealthManager::health = c.health;
    Hud().HealtChange();
    for (int i = 0; i < 3; ++i) {
      Color colour = Hud().healths[static_cast<size_t>(i)]->color;
      Color expected = i == c.darkened ? UI::kLostLife : Color::White();
      EXPECT_FLOAT_EQ(colour.r, expected.r) << "health " << c.health << ", icon " << i;
      EXPECT_FLOAT_EQ(colour.g, expected.g) << "health " << c.health << ", icon " << i;
    }
  }
}

// ---------------------------------------------------------------- game over

struct GameOverCase {
  const char* name;
  const char* lang;
  // Career and score going into the game over. The routine adds the score to the experience one
  // for one.
  int32_t expBefore, lvlBefore, score;
  const char* level;
  bool levelUp;
  const char* experience;
  // Bar fills as shares of the level's span: fill is where the experience stood before this game,
  // fill2 where it stands with the score added.
  float fill, fill2;
};

// Runs the play-scene fixture once for each row of the table further down.
class GameOverTest : public HudTest, public ::testing::WithParamInterface<GameOverCase> {};

// Follows the game over through its two stages, first the caption alone and then the result panel,
// and checks that experience, labels, bars and store all change at the second.
TEST_P(GameOverTest, CaptionThenResultAndSavedCareer) {
  const GameOverCase& c = GetParam();
  Application::OverrideLanguage(c.lang);
  Game::exp = c.expBefore;
  Game::lvl = c.lvlBefore;
  Missions::countMode_1 = 4;
  Missions::countSliceArm = 9;
  Load("Mode 1");
  Game::newLevel = false;
  Mode_1::score = c.score;

  // The routine runs on the lose zone, not on the HUD, so it depends on the zone staying alive.
  zone->StartRoutine(Hud().GameOver());
  EXPECT_TRUE(UI::gameOver);
  EXPECT_TRUE(Active("txtGameOver"));
  // 72 frames at 60 per second are 1.2 seconds, just short of the 1.3 second delay. The 8 frames
  // further down bring it to 1.33.
  Frames(72);  // 1.2 s: still the caption
  EXPECT_TRUE(Active("txtGameOver"));
  EXPECT_FALSE(Active("p_GameOver"));
  EXPECT_EQ(Game::exp, c.expBefore) << "experience is added only after the delay";
  Frames(8);  // past 1.3 s
  EXPECT_FALSE(Active("txtGameOver"));
  ASSERT_TRUE(Active("p_GameOver"));

  EXPECT_EQ(Game::exp, c.expBefore + c.score);
  EXPECT_EQ(TextOf(Hud().txt_level), c.level);
  EXPECT_EQ(TextOf(Hud().txt_experience), c.experience);
  Text* level = Hud().txt_level.Get();
  // A level-up is told by colour: red drops to 0 while green stays 1. Otherwise both stay 1.
  EXPECT_FLOAT_EQ(level->color.r, c.levelUp ? 0.0f : 1.0f);
  EXPECT_FLOAT_EQ(level->color.g, 1.0f);
  EXPECT_EQ(level->object().Parent()->GetChild(1)->ActiveSelf(), !c.levelUp) << "the badge beside the level";
  // The flag has been used up by the panel, so the next game over does not announce the same level
  // again.
  EXPECT_FALSE(Game::newLevel);
  EXPECT_FLOAT_EQ(Hud().fillRect->fillAmount, c.fill);
  EXPECT_FLOAT_EQ(Hud().fillRect2->fillAmount, c.fill2);

  nlohmann::json hud = StateReport::Build(world)["hud"];
  EXPECT_EQ(hud["gameOver"], true);
  EXPECT_FLOAT_EQ(hud["fillRect"].get<float>(), c.fill);
  EXPECT_FLOAT_EQ(hud["fillRect2"].get<float>(), c.fill2);

  // The default of -1 cannot equal an expected value, so a key that was not written fails the
  // check.
  EXPECT_EQ(Prefs().GetInt("exp", -1), c.expBefore + c.score);
  EXPECT_EQ(Prefs().GetInt("lvl", -1), Game::lvl);
  EXPECT_EQ(Prefs().GetInt("coins", -1), Game::coins);
  // The count was 4 before the game, and the game over adds this game before saving. The arm count
  // is saved as it stands.
  EXPECT_EQ(Prefs().GetInt("countMode_1", -1), 5) << "a game of mode 1 counts once";
  EXPECT_EQ(Prefs().GetInt("countSliceArm", -1), 9);
  EXPECT_FALSE(Prefs().HasKey("countSawUse")) << "saw use is saved at each use, not here";
}

// In the crossing rows 150 + 60 = 210, which is 22 into a level starting at 188 and 530 long. The
// old 150 lies 38 below that start, so the first fill is negative. In the row inside a level, 200
// and 230 give 12 and 42.
INSTANTIATE_TEST_SUITE_P(
    Hud, GameOverTest,
    ::testing::Values(
        GameOverCase{"ScoreZero", "en", 0, 1, 0, "Level:1", false, "Experience:0", 0, 0},
        GameOverCase{"CrossesALevel", "en", 150, 1, 60, "Level Up !:2", true, "Experience:60",
                     (22.0f - 60.0f) / 530.0f, 22.0f / 530.0f},
        GameOverCase{"CrossesALevelRussian", "ru", 150, 1, 60, "Новый Уровень!:2", true, "Опыт:60",
                     (22.0f - 60.0f) / 530.0f, 22.0f / 530.0f},
        GameOverCase{"InsideALevelRussian", "ru", 200, 2, 30, "Уровень:2", false, "Опыт:30",
                     12.0f / 530.0f, 42.0f / 530.0f}),
    CaseName());

// One game over: the best score stored beforehand, the score reached, and the two lines and mark
// the result panel should show.
struct BestScoreCase {
  const char* name;
  const char* lang;
  int32_t stored;  ///< under "bestScore" before the game; -1: no key (a career from before the best score)
  int32_t score;
  bool newBest;
  const char* scoreLine;
  const char* bestLine;
};

// The same play scene, run once for each best-score row.
class BestScoreTest : public HudTest, public ::testing::WithParamInterface<BestScoreCase> {};

TEST_P(BestScoreTest, TheResultGivesANumberToBeatAndTheCoinsOfThisGame) {
  const BestScoreCase& c = GetParam();
  Application::OverrideLanguage(c.lang);
  // A row with -1 leaves the key out of the store, which is not the same as a stored 0.
  if (c.stored >= 0) Prefs().SetInt("bestScore", c.stored);
  // Stored before the load, so the game starts from 100 coins. The panel shows what was gained
  // since: 100 to 125 to 135 gives "+35".
  Prefs().SetInt("coins", 100);
  Load("Mode 1");
  Game::AddCoins(25);  // a mission paid during the game
  Mode_1::score = c.score;
  zone->StartRoutine(Hud().GameOver());
  Frames(80);
  ASSERT_TRUE(Active("p_GameOver"));
  EXPECT_EQ(TextOf(Hud().txt_gameScore), c.scoreLine);
  EXPECT_EQ(TextOf(Hud().txt_bestScore), c.bestLine);
  EXPECT_EQ(Active("txtNewBest"), c.newBest);
  const int32_t best = std::max(c.stored, c.score);
  // With no key and a score of 0 the expected value is 0, not the default -1: the game over writes
  // the key even when there is no new best.
  EXPECT_EQ(Prefs().GetInt("bestScore", -1), std::max(best, 0)) << "stored with the game over";
  Game::AddCoins(10);  // a level mission paid on the panel counts too
  // The coin line is refreshed in a physics step, so coins paid while the panel is open show up
  // after this frame.
  Frame(kOneStep);
  EXPECT_EQ(TextOf(Hud().txt_gameCoins), "+35");
  const nlohmann::json hud = StateReport::Build(world)["hud"];
  EXPECT_EQ(hud["bestScore"], std::max(best, 0));
  EXPECT_EQ(hud["newBest"], c.newBest);
  EXPECT_EQ(hud["gameCoins"], 35);
}

// The result is the game's score: a piece cut after the last life, during the caption or on the
// panel, adds to neither the HUD's line nor the panel's.
TEST_F(HudTest, APieceCutAfterTheLastLifeScoresNowhere) {
  // Damage is called three times, in play, during the caption and on the panel. The first scores 1
  // and the other two must add nothing.
  Load("Mode 1");
  auto* part = world.CreateObject("Part")->AddComponent<TouchDetect>();
  part->Damage();
  ASSERT_EQ(Mode_1::score, 1);
  HealthManager::health = 0;
  zone->StartRoutine(Hud().GameOver());
  part->Damage();
  Frames(80);
  ASSERT_TRUE(Active("p_GameOver"));
  part->Damage();
  // Runs a physics step, so the HUD line would show a late point if one had been added.
  Frame(kOneStep);
  EXPECT_EQ(Mode_1::score, 1);
  EXPECT_EQ(TextOf(Hud().txt_score), "Score:1");
  EXPECT_EQ(TextOf(Hud().txt_gameScore), "Score:1");
}

// A new best needs a higher score: 41 beats 40, an equal 40 does not, and a 0 in a career without
// a stored best does not either.
INSTANTIATE_TEST_SUITE_P(
    Hud, BestScoreTest,
    ::testing::Values(BestScoreCase{"FirstGameEver", "en", -1, 12, true, "Score:12", "Best:12"},
                      BestScoreCase{"BeatsTheBest", "en", 40, 41, true, "Score:41", "Best:41"},
                      BestScoreCase{"EqualIsNoNewBest", "en", 40, 40, false, "Score:40", "Best:40"},
                      BestScoreCase{"BelowTheBest", "ru", 40, 7, false, "Очки:7", "Рекорд:40"},
                      BestScoreCase{"ScoreZeroSetsNothing", "en", -1, 0, false, "Score:0", "Best:0"}),
    CaseName());

// ---------------------------------------------------------------- a lost life, felt

TEST_F(HudTest, ALostLifePopsTheHeartFlashesTheEdgeWhereItFellThudsAndShakesBack) {
  // A real mixer is needed for the thud to count as playing. It is local to this test, so the
  // shared pointer has to be cleared before the test returns.
  Mixer mixer;
  AudioSource::mixer = &mixer;
  Load("Mode 1");
  Camera* camera = Camera::Main();
  HealthManager::health = 2;
  Hud().HealtChange();
  const Vec3 fell{-6, -7, 0};
  // Taken before the shake starts; afterwards the moved camera would project the same point to
  // another place.
  const float fellX = camera->WorldToScreenPoint(fell).x;
  Hud().FeelLostLife(fell);
  Frame();
  Object* pop = world.FindObject("heartPop");
  ASSERT_NE(pop, nullptr) << "the heart that went pops";
  EXPECT_GT(pop->LocalScale().x, 1.0f);
  ASSERT_TRUE(Active("edgeFlash"));
  const Rect flash = Hud().edgeFlash->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_NEAR(flash.x + flash.width / 2, fellX, 1.0f) << "the glow stands where the stickman fell";
  EXPECT_NEAR(flash.y, 0.0f, 1.0f) << "on the bottom edge";
  EXPECT_TRUE(Hud().lostLifeSound->IsPlaying()) << "a low thud";
  EXPECT_NE(camera->object().Position(), EffectsCam::kRestPosition) << "the camera shakes";
  // 40 frames are about 0.67 seconds. By then the pop object must be gone and the glow hidden.
  Frames(40);  // well past every effect, in real time
  EXPECT_EQ(world.FindObject("heartPop"), nullptr);
  EXPECT_FALSE(Active("edgeFlash"));
  // Compared exactly, so the shake has to end on the rest position itself and not merely close to
  // it.
  EXPECT_EQ(camera->object().Position(), EffectsCam::kRestPosition) << "back exactly at rest";
  EXPECT_FLOAT_EQ(camera->orthographicSize, EffectsCam::kRestSize);
  AudioSource::mixer = nullptr;
}

TEST_F(HudTest, TheLastHeartBeatsWhileItIsTheLast) {
  Load("Mode 1");
  // Icon 0 belongs to the final life, since the hearts go dark from the highest index down.
  Object& last = Hud().healths[0]->object();
  std::vector<float> scales;
  for (int32_t lives : {2, 1, 0}) {
    HealthManager::health = lives;
    // Keeps the largest scale seen in 40 frames, because a single frame could catch the pulse at
    // its smallest.
    float largest = 0;
    for (int i = 0; i < 40; ++i) {
      Frame();
      largest = std::max(largest, last.LocalScale().x);
    }
    scales.push_back(largest);
  }
  EXPECT_FLOAT_EQ(scales[0], 1.0f);
  EXPECT_GT(scales[1], 1.1f) << "one life left: it pulses";
  EXPECT_FLOAT_EQ(scales[2], 1.0f) << "and rests once the game is lost";
}

TEST_F(HudTest, EachTipShowsOncePerCareerAndIsStored) {
  for (const char* lang : {"en", "ru"}) {
    SCOPED_TRACE(lang);
    Application::OverrideLanguage(lang);
    // A shown tip is remembered both in the store and in memory, so both are cleared to start a
    // fresh career.
    Prefs().DeleteAll();
    Game::tipsShown = {};
    Load("Mode 1");
    // This tip has index 1. That is why the widget is "txtTip_1" and the second entry of the
    // stored list turns True.
    Hud().ShowTip(UI::Tip::kGhost);
    Frame();
    ASSERT_TRUE(Active("txtTip_1"));
    EXPECT_EQ(TextOf(Hud().tips[1]->GetComponent<Text>()->HandleOf<Text>()),
              std::string(lang) == "ru" ? "Разрезанные призраки заполняют панель" : "Cut ghosts fill the panel");
    EXPECT_NE(Hud().tips[1]->Parent()->name.find("NoticeLane"), std::string::npos) << "in a notice lane";
    EXPECT_EQ(Prefs().GetString("tipsShown"), "False;True;False;");
    Frames(4 * 60);
    EXPECT_FALSE(Active("txtTip_1")) << "gone after a few seconds";
    Hud().ShowTip(UI::Tip::kGhost);
    Frame();
    EXPECT_FALSE(Active("txtTip_1")) << "once per career";
    // Clears the memory but not the store, so the tip stays hidden after the reload only if the
    // load reads the stored list.
    Game::tipsShown = {};  // a later process reads the store
    Load("Mode 1");
    Hud().ShowTip(UI::Tip::kGhost);
    Frame();
    EXPECT_FALSE(Active("txtTip_1")) << "stored";
  }
}

// ---------------------------------------------------------------- pause, restart, menu

TEST_F(HudTest, PauseStopsTimeAndHidesTheBladeUntilResumed) {
  Load("Mode 1");
  // Fetched before the pause and kept. The pause deactivates the object without destroying it, so
  // the pointer stays good for the checks after the resume.
  Object* blade = world.FindObject("Blade");
  Click("Pause_true");
  ExpectTime(0, 0.05f, "paused");
  EXPECT_TRUE(Active("p_Pause"));
  EXPECT_FALSE(blade->ActiveSelf());
  EXPECT_EQ(StateReport::Build(world)["hud"]["paused"], true);

  Hud().Pause(true);  // twice in a row: the remembered blade stays hidden
  EXPECT_FALSE(blade->ActiveSelf());
  EXPECT_TRUE(Active("p_Pause"));

  Click("Pause_false");
  ExpectTime(1, 0.02f, "resumed");
  EXPECT_FALSE(Active("p_Pause"));
  EXPECT_TRUE(blade->ActiveSelf());
  EXPECT_EQ(StateReport::Build(world)["hud"]["paused"], false);
}

TEST_F(HudTest, RestartReloadsTheActiveSceneByNameWithNormalTime) {
  // The second mode is used so that a restart which went to a fixed play scene, and not the active
  // one, would be noticed.
  Load("Mode 2");
  // Kept for comparison only. After the reload this HUD no longer exists and must not be
  // dereferenced.
  UI* before = UI::inst.Get();
  Click("Pause_true");
  Click("Reset");
  Frame();
  EXPECT_EQ(world.ActiveSceneName(), "Mode 2");
  EXPECT_NE(UI::inst.Get(), before) << "a fresh HUD after the reload";
  ExpectTime(1, 0.02f, "after restart");
  EXPECT_EQ(Advertising::countPlay, 1) << "the restart asks for an interstitial";
}

TEST_F(HudTest, MenuButtonReturnsToSceneZeroOnItsModePanel) {
  Load("Mode 1");
  world.SetTimeSettings(0.3f, 0.005f);  // a slow motion in progress
  zone->StartRoutine(Hud().GameOver());
  // Waits for the panel instead of counting frames, because the slow motion may stretch the delay:
  // 1.3 seconds at 0.3 speed are about 4.3 seconds, or 260 frames, within the limit of 300.
  for (int i = 0; i < 300 && !Active("p_GameOver"); ++i) Frame();
  ASSERT_TRUE(Active("p_GameOver"));
  Click("OpenMenu");
  Frame();
  ExpectTime(1, 0.02f, "after leaving for the menu");
  EXPECT_EQ(world.ActiveSceneIndex(), 0);
  EXPECT_EQ(Advertising::countPlay, 1);
  EXPECT_FALSE(Menu::showMode_1) << "the menu consumed the flag at its start";
}

TEST_F(HudTest, ColourPanelStopsTimeAndCancelGivesItBack) {
  Load("Mode 1");
  Click("OpenPanelColorBlood");
  EXPECT_TRUE(Active("panelColorBlood"));
  // Unlike the pause, this panel sets the physics step to 0 as well, so closing it has to restore
  // both values.
  ExpectTime(0, 0, "panel open");
  Click("Cancel");
  EXPECT_FALSE(Active("panelColorBlood"));
  ExpectTime(1, 0.02f, "panel closed");
}

// ---------------------------------------------------------------- saw stock and debug keys

TEST_F(HudTest, SawButtonSpendsOnlyWhatTheStockHolds) {
  struct Case {
    const char* first;
    const char* second;
    const char* afterFirst;
    const char* afterSecond;
    bool saved;
  };
  // The two strings read as one number. Nothing is spent or saved at zero, ten goes down to nine,
  // and one goes down to zero; every real use is stored at once.
  const Case cases[] = {{"", "0", "", "0", false}, {"1", "0", "", "9", true}, {"", "1", "", "0", true}};
  for (const Case& c : cases) {
    // Starts each row with a new store, so a key found at the end was written by this row's click.
    Prefs().OpenInMemory();
    Menu::hideSaw = false;
    Game::firstSaw = c.first;
    Game::secondSaw = c.second;
    Load("Mode 1");
    Click("CircularSaw");
    const std::string where = std::string("stock \"") + c.first + "\" \"" + c.second + "\"";
    EXPECT_EQ(Game::firstSaw, c.afterFirst) << where;
    EXPECT_EQ(Game::secondSaw, c.afterSecond) << where;
    EXPECT_EQ(TextOf(Hud().txt_CountSaw), std::string(c.afterFirst) + c.afterSecond) << where;
    EXPECT_EQ(Prefs().HasKey("secondSaw"), c.saved) << where;
    if (c.saved) {
      EXPECT_EQ(Prefs().GetString("secondSaw"), c.afterSecond) << where;
    }
  }
}

// A tap on the saw with none left says how to get one: the menu's video while its saw is earned
// and a video is loaded, else that this game earns it. With saws left it says nothing.
TEST_F(HudTest, ATapOnAnEmptySawSaysHowToGetOne) {
  auto ads = std::make_shared<FakeAdService>();
  AdService::Install(ads);
  struct Case {
    const char* name;
    // Saws left in the second stock string; the first is cleared, so this is the whole stock.
    int32_t stock;
    bool videoLoaded, earned;
    const char* says;  ///< null: the line stays hidden
  };
  // The video is offered when it is loaded and its saw is earned. If either is missing, the line
  // points to finishing a game instead.
  const Case cases[] = {{"a video and its saw", 0, true, true, UI::kSawByVideo},
                        {"a video, its saw spent", 0, true, false, UI::kSawAfterAGame},
                        {"no video", 0, false, true, UI::kSawAfterAGame},
                        {"saws left", 2, true, true, nullptr}};
  for (const Case& c : cases) {
    Menu::hideSaw = false;
    Game::firstSaw = "";
    Game::secondSaw = std::to_string(c.stock);
    SawButton::videoSawEarned = c.earned;
    ads->loaded.clear();
    if (c.videoLoaded) ads->loaded.insert(AdType::kNonSkippableVideo);
    Load("Mode 1");
    Advertising::videoOn = true;  // as the menu's ad service left it
    Click("CircularSaw");
    ASSERT_TRUE(Hud().sawHint.Get());
    EXPECT_EQ(Active("txtSawHint"), c.says != nullptr) << c.name;
    if (c.says) {
      EXPECT_EQ(Hud().sawHint->GetComponent<Text>()->text, c.says) << c.name;
    }
  }
  // Takes the fake out again, so no later test finds it installed.
  AdService::Install(nullptr);
}

TEST_F(HudTest, DebugKeySAddsFiveSawsOnlyWithTheFlag) {
  for (bool flag : {false, true}) {
    Prefs().OpenInMemory();
    Load("Mode 1");
    Game::firstSaw = "1";
    Game::secondSaw = "0";
    Application::debugKeys = flag;
    world.input.PushKey("S");
    // The frame is longer than two steps of 0.02 seconds. Acting on the key in both would add ten
    // saws, so the expected 15 proves that it acts once.
    Frame(0.05f);  // two physics steps see the same key press
    Frame(kOneStep);
    EXPECT_EQ(Game::firstSaw + Game::secondSaw, flag ? "15" : "10") << "debug keys " << flag;
    // Without the flag the default "-" comes back, which shows that nothing was written to the
    // store.
    EXPECT_EQ(Prefs().GetString("secondSaw", "-"), flag ? "5" : "-") << "debug keys " << flag;
  }
}

TEST_F(HudTest, MenuDebugKeyDEmptiesTheStoreOnlyWithTheFlag) {
  for (bool flag : {false, true}) {
    Load("Menu");
    // Stored after the menu has loaded, so the key press alone can account for the missing entry.
    Prefs().SetInt("coins", 12);
    Prefs().Save();
    Game::coins = 12;
    Application::debugKeys = flag;
    world.input.PushKey("D");
    Frame(kOneStep);
    EXPECT_EQ(Prefs().HasKey("coins"), !flag) << "debug keys " << flag;
    EXPECT_EQ(Game::coins, 12) << "memory is left alone";
  }
}

TEST_F(HudTest, BackKeysPauseAndResumeAndLosingTheFocusOnlyPauses) {
  for (const char* key : {"Escape", "AC Back"}) {
    Load("Mode 1");
    world.input.PushKey(key);
    Frame();
    EXPECT_TRUE(Active("p_Pause")) << key;
    ExpectTime(0, 0.05f, key);
    // The same key closes the pause it opened and brings the normal time back.
    world.input.PushKey(key);
    Frame();
    EXPECT_FALSE(Active("p_Pause")) << key;
    ExpectTime(1, 0.02f, key);
  }
  // A lost focus is not a toggle: the second one must not resume the game.
  for (int i = 0; i < 2; ++i) {  // a second focus loss leaves the game paused
    world.input.PushFocusLost();
    Frame();
    EXPECT_TRUE(Active("p_Pause")) << "focus lost " << i + 1;
  }
}

TEST_F(HudTest, BackDoesNotPauseOverTheResultOrTheColourPanel) {
  Load("Mode 1");
  // Opened directly, without a click. The panel stops the game itself, so the back key must not
  // lay the pause over it.
  Hud().OpenPanelColorBlood();
  world.input.PushKey("Escape");
  Frame();
  EXPECT_FALSE(Active("p_Pause")) << "over the colour panel";
  // Loading again gives a HUD without the colour panel, so the next check depends on the game-over
  // flag alone.
  Load("Mode 1");
  UI::gameOver = true;
  world.input.PushFocusLost();
  Frame();
  EXPECT_FALSE(Active("p_Pause")) << "after game over";
}

// The coin board clears UI.gameOver when it pays (its bonus is once per game); the game is over
// all the same: the back key and a lost focus open no pause, and the saw button spends nothing.
TEST_F(HudTest, AfterGameOverThePauseStaysShutAndTheSawIsKeptWhateverTheBoard) {
  Menu::hideSaw = false;
  Game::firstSaw = "";
  Game::secondSaw = "3";
  Load("Mode 1");
  zone->StartRoutine(Hud().GameOver());
  // 90 frames are 1.5 seconds, past the 1.3 second delay, so the result panel is up when the flag
  // is cleared.
  Frames(90);
  UI::gameOver = false;  // as the coin board leaves it
  for (bool focus : {false, true}) {
    if (focus) world.input.PushFocusLost();
    else world.input.PushKey("Escape");
    Frame();
    EXPECT_FALSE(Active("p_Pause")) << (focus ? "focus lost" : "escape");
    EXPECT_FLOAT_EQ(world.time.timeScale, 1) << (focus ? "focus lost" : "escape");
  }
  // Called directly, so the refusal has to come from the method itself and not from a panel that
  // covers the button.
  Hud().CircularSaw();
  EXPECT_EQ(Game::firstSaw + Game::secondSaw, "3");
  EXPECT_FALSE(Prefs().HasKey("secondSaw")) << "nothing stored";
  EXPECT_EQ(TextOf(Hud().txt_CountSaw), "3");
}

}  // namespace
}  // namespace hm::test

namespace hm::test {
namespace {

TEST_F(HudTest, TheFirstGameOfAFreshCareerShowsTheHintUntilTheFirstCut) {
  for (const char* lang : {"en", "ru"}) {
    Application::OverrideLanguage(lang);
    Load("Mode 1");
    ASSERT_TRUE(Active("txtSwipeHint")) << lang;
    EXPECT_EQ(world.FindObject("txtSwipeHint")->GetComponent<Text>()->text,
              std::string(lang) == "ru" ? SwipeHint::kRussian : SwipeHint::kEnglish);
    Frame();
    EXPECT_TRUE(Active("txtSwipeHint"));
    // Stands in for the first cut: the hint goes by this counter, so no blade or stickman is
    // needed.
    ++Missions::countAnnihilation;
    Frame();
    EXPECT_FALSE(Active("txtSwipeHint")) << "gone at the first cut";
  }
  Application::OverrideLanguage("");
  // Stored experience marks a career that has already finished a game, and such a player gets no
  // hint.
  Prefs().SetInt("exp", 12);  // a game was finished before
  Load("Mode 1");
  EXPECT_FALSE(Active("txtSwipeHint"));
}

// A hint or a warning never shows through a panel's shade: hidden while the pause or the
// colour panel is open and back when it closes; hidden for good from the game over on.
TEST_F(HudTest, HintsAndWarningsHideUnderThePanels) {
  Load("Mode 1");
  // Switched on by hand, so the test does not need to play up to a wave that brings the warning.
  UI::txtWarningWave->SetActive(true);
  Frame();
  ASSERT_TRUE(Active("txtSwipeHint"));
  ASSERT_TRUE(Active("txtWarningWave"));
  // A panel with its way in and out, so that both go through the same checks.
  struct Panel {
    const char* name;
    std::function<void()> open, close;
  };
  const Panel panels[] = {
      {"pause", [this] { Hud().Pause(true); }, [this] { Hud().Pause(false); }},
      {"blood colour", [this] { Hud().OpenPanelColorBlood(); },
       [this] {
         // Closing by hand takes two steps: hiding the panel, then giving back the time that
         // opening it had stopped.
         Hud().panelColorBlood->SetActive(false);
         world.SetTimeSettings(1, 0.02f);
       }},
  };
  for (const Panel& panel : panels) {
    panel.open();
    Frame();
    EXPECT_FALSE(Active("txtSwipeHint")) << panel.name;
    EXPECT_FALSE(Active("txtWarningWave")) << panel.name;
    panel.close();
    Frame();
    EXPECT_TRUE(Active("txtSwipeHint")) << "after the " << panel.name << " panel";
  }
  // From here on the hint must stay hidden, first under the caption and, after 80 frames, under
  // the result panel as well.
  HealthManager::health = 0;
  zone->StartRoutine(Hud().GameOver());
  Frame();
  EXPECT_FALSE(Active("txtSwipeHint")) << "under the caption";
  Frames(80);
  ASSERT_TRUE(Active("p_GameOver"));
  EXPECT_FALSE(Active("txtSwipeHint")) << "under the result";
}

// ---------------------------------------------------------------- cut callouts

/// Stickmen for the callouts: roots whose children stand where a cut scores.
class CutCalloutsTest : public HudTest {
 protected:
  // Builds a root with three parts 0.4 units apart, one above the other. Parts of one root count
  // as one stickman, however many of them are cut.
  Object* Stickman(Vec2 at) {
    Object* root = world.CreateObject("Stickman");
    for (int i = 0; i < 3; ++i) world.CreateObject("Part", root)->SetPosition(Vec3{at.x, at.y + 0.4f * i, 0});
    return root;
  }
  /// A blade cut of `part` that scored one point.
  static void Cut(Object& stickman, int part) {
    // Reports the point before the cut, both for the same part, as a scoring blade hit.
    CutCallouts::Scored(*stickman.GetChild(part), 1);
    CutCallouts::BladeCut(*stickman.GetChild(part));
  }
  // Needs a loaded play scene, since the component is looked up there and dereferenced without a
  // check.
  CutCallouts& Callouts() { return *world.FindObjectOfType<CutCallouts>(); }
};

// One swipe in steps: two cuts of the first stickman join into "+2", a second stickman adds "+1"
// and the double, a third brings the triple. The next swipe cuts one stickman and says nothing.
TEST_F(CutCalloutsTest, APlusRisesForEachStickmanCutAndASwipeThroughSeveralSaysSo) {
  struct Case {
    const char* lang;
    const char* twice;
    const char* thrice;
  };
  for (const Case& c : {Case{"en", "Double!", "Triple!"}, Case{"ru", "Дважды!", "Трижды!"}}) {
    SCOPED_TRACE(c.lang);
    Application::OverrideLanguage(c.lang);
    Load("Mode 1");
    Object* a = Stickman({-4, 2});
    Object* b = Stickman({0, 3});
    Object* third = Stickman({4, 1});
    const int32_t score = Mode_1::score;
    // Sets the stickman count of the swipe back to nothing, so the three men below are counted
    // from one.
    CutCallouts::NewSwipe();
    Cut(*a, 0);
    Cut(*a, 1);
    Frame();
    EXPECT_EQ(CutCallouts::Account().popups, (std::vector<std::string>{"+2"})) << "one stickman, one count";
    EXPECT_EQ(CutCallouts::Account().callout, "");
    Cut(*b, 2);
    Frame();
    EXPECT_EQ(CutCallouts::Account().popups, (std::vector<std::string>{"+2", "+1"}));
    // The account keeps the English word in both languages, while the label on screen is
    // translated.
    EXPECT_EQ(CutCallouts::Account().callout, "Double!");
    EXPECT_EQ(Callouts().callout->text, c.twice);
    EXPECT_GT(CutCallouts::Account().flash, 0) << "a short flash";
    Cut(*third, 0);
    Frame();
    EXPECT_EQ(Callouts().callout->text, c.thrice);
    EXPECT_EQ(Mode_1::score, score) << "the callouts add nothing to the score";
    Frames(CutCallouts::kFlashFrames);
    EXPECT_EQ(CutCallouts::Account().flash, 0) << "the flash is short";
    // A new swipe starts counting again: one stickman more says nothing.
    CutCallouts::NewSwipe();
    Cut(*a, 2);
    // The popups last kPopupFrames; two frames more leave room for the start and the clearing
    // away.
    Frames(CutCallouts::kPopupFrames + 2);
    EXPECT_TRUE(CutCallouts::Account().popups.empty()) << "the +N are gone after their rise";
    Frames(CutCallouts::kCalloutHoldFrames + CutCallouts::kCalloutFadeFrames);
    EXPECT_EQ(CutCallouts::Account().callout, "");
    // The double and the triple make two. The second language expects 2 again, so the count starts
    // anew with the scene.
    EXPECT_EQ(CutCallouts::Account().callouts, 2);
  }
  Application::OverrideLanguage("en");
}

// A cut just under the score line: its +N keeps clear of the controls for the whole rise, and
// a crowd of cuts at one spot stacks its +N apart, reusing the oldest once all are out.
TEST_F(CutCalloutsTest, ThePlusesKeepOffTheControlsAndEachOther) {
  Load("Mode 1");
  Frames(2);  // the ghost panel takes its icons' width
  const Camera* cam = Camera::Main(world);
  ASSERT_TRUE(cam);
  const Rect score = Hud().txt_score->GetComponent<RectTransform>()->ScreenRect();
  // Five pixels below the lower edge of the score line, turned back into a world position. A plus
  // rising straight up from there would run into the line.
  const Vec3 under = cam->ScreenToWorldPoint(Vec3{score.Centre().x, score.y - 5, 10});
  std::vector<Object*> crowd;
  // Fourteen stickmen stand on one spot. Six of them are cut at first and all fourteen later, to
  // use up the labels.
  for (int i = 0; i < 14; ++i) crowd.push_back(Stickman({under.x, under.y - 1.2f}));
  Cut(*Stickman({under.x, under.y}), 0);
  for (size_t i = 0; i < 6; ++i) Cut(*crowd[i], 0);
  // Collects the screen areas of the labels in use and skips those that are gone or hidden.
  auto rects = [this] {
    std::vector<Rect> out;
    for (const Handle<Text>& p : Callouts().popups)
      if (p.Get() && p->object().ActiveSelf()) out.push_back(p->GetComponent<RectTransform>()->ScreenRect());
    return out;
  };
  // Checked on every frame of the rise, because the labels move and could meet a control or each
  // other halfway.
  for (int f = 0; f < CutCallouts::kPopupFrames; ++f) {
    Frame();
    const std::vector<Rect> shown = rects();
    for (size_t i = 0; i < shown.size(); ++i) {
      for (const char* control : {"txt_score", "healths", "Pause_true", "MngrGhosts"}) {
        const Rect c = ui.FindActiveWidget(control)->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_TRUE(Rect::Intersect(shown[i], c).Empty()) << "frame " << f << ": a +N covers " << control << " " << shown[i].x << "," << shown[i].y << " " << shown[i].width << "x" << shown[i].height << " vs " << c.x << "," << c.y << " " << c.width << "x" << c.height;
      }
      // Starting at i + 1 compares each pair once and keeps a label from being compared with
      // itself.
      for (size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_TRUE(Rect::Intersect(shown[i], shown[j]).Empty()) << "frame " << f << ": two +N cover each other";
    }
  }
  // Now there are more cuts than labels. The number shown must equal the size of the label set, so
  // old labels are reused and no new ones made.
  for (Object* man : crowd) Cut(*man, 1);
  Frame();
  EXPECT_EQ(CutCallouts::Account().popups.size(), Callouts().popups.size()) << "a crowd takes every label and no more";
}

TEST_F(CutCalloutsTest, TurnedOffTheyShowNothing) {
  Load("Mode 1");
  // Switched off after the load. The two stickmen cut below in one swipe would otherwise bring two
  // pluses, a double and a flash.
  Callouts().enabled = false;
  Object* a = Stickman({-2, 2});
  Object* b = Stickman({2, 2});
  CutCallouts::NewSwipe();
  Cut(*a, 0);
  Cut(*b, 0);
  Frame();
  EXPECT_TRUE(CutCallouts::Account().popups.empty());
  EXPECT_EQ(CutCallouts::Account().callouts, 0);
  EXPECT_EQ(CutCallouts::Account().flash, 0);
}

}  // namespace
}  // namespace hm::test
