/*
 * Drives the menu, its mission grid, the saw reward and the promotion animation through whole
 * scenes, by clicks, keys and simulated frames, and checks what is on screen, in the statics and
 * in the store. Scene 0 is the menu and scene 1 a game with its HUD, so a test can cross between
 * them and see what survives. Career values and config are set before a load, because the scene
 * picks them up as it starts. Much of the state is static and outlives a scene, so a test that
 * needs a fresh process clears it and installs the ad fake again before loading. Only the bundle
 * download runs in real time; the rest advances frame by frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/MenuReport.h"
#include "content/MenuScene.h"
#include "content/MissionTemplates.h"
#include "content/PlayHud.h"
#include "content/ShopPlaceholders.h"
#include "content/ShopScenes.h"
#include "content/Sprites.h"
#include "missions/MngrMissions.h"
#include "missions/Missions.h"
#include "platform/ads/AdService.h"
#include "platform/ads/AdType.h"
#include "platform/ads/FakeAdService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/automation/StateReport.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Application.h"
#include "platform/services/Config.h"
#include "platform/ui/Button.h"
#include "platform/services/PageUpdate.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "progression/Game.h"
#include "progression/Saves.h"
#include "progression/SceneNames.h"
#include "screens/Menu.h"
#include "screens/SoundSetting.h"
#include "screens/UI.h"
#include "support/bundle_zip.h"
#include "support/http_server.h"
#include "support/scene_fixture.h"
#include "support/screen_fixture.h"

namespace hm::test {
namespace {

/// The real menu scene, a play scene with the HUD, and the shops' stand-ins.
class MenuTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The config is process-wide. It starts from defaults here and goes back to them in TearDown,
    // so an address or key set by one test cannot reach the next.
    Config::Active() = Config{};
    ads = std::make_shared<FakeAdService>();
    AdService::Install(ads);
    content::LoadSprites(world, nullptr);
    ui.screenSize = {1920, 1080};
    world.RegisterScene(0, "Menu", content::BuildMenuScene);
    // The smallest game that works for these tests: a Game component, then the HUD that UI::inst
    // and the completed cards need.
    world.RegisterScene(1, "Mode 1", [](World& w) {
      w.CreateObject("Game")->AddComponent<Game>();
      content::BuildPlayHud(w);
    });
    content::RegisterShopPlaceholders(world);
  }
  void TearDown() override {
    AdService::Install(nullptr);
    Config::Active() = Config{};
  }

  void Load(int scene) {
    // A failed ASSERT leaves only this helper: the frame below is skipped, but the calling test
    // goes on and is marked as failed.
    ASSERT_TRUE(world.LoadScene(scene));
    Frame();
  }
  /// Frames until the bundle download has settled; the server answers in real time.
  void FramesUntilTheBundleSettles() {
    // The deadline uses the wall clock because simulated frames say nothing about how long a
    // download takes. Running out of time is not a failure here, so callers check Menu::loaded or
    // Menu::bundleError themselves.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Either outcome ends the wait. Both are static, so a test that wants a second attempt must
    // reset bundleError first, or this loop ends before its first frame.
    while (!Menu::loaded && !Menu::bundleError && std::chrono::steady_clock::now() < deadline) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Gives the menu two more frames after the outcome, before tests look at the loading sign and
    // the picture.
    Frames(2);
  }
  // Needs a scene with a Menu loaded; the result is dereferenced unchecked, and the reference
  // should not be kept across a Load.
  Menu& TheMenu() { return *world.FindObjectOfType<Menu>(); }
  // Goes through the static instance, so a scene holding a mission grid has to be loaded first.
  Object& Grid() { return MngrMissions::instance->object(); }
  // Reads the descriptions in child order, which is the order on screen, and passes over children
  // that are no mission card.
  std::vector<std::string> GridTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < Grid().ChildCount(); ++i)
      if (auto* m = Grid().GetChild(i)->GetComponent<Missions>()) texts.push_back(m->description);
    return texts;
  }
  // The texts expected in the grid, taken from the mission list itself so that rewording a mission
  // breaks no test. The range from + count must stay within the list.
  static std::vector<std::string> ListTexts(size_t from, size_t count) {
    std::vector<std::string> texts;
    for (size_t i = from; i < from + count; ++i) texts.push_back(content::MissionList()[i].text);
    return texts;
  }
  /// The player quits and comes back: nothing of this process is left but the store.
  void RestartOnTheSameStore() {
    // Only objects without a parent are named for destruction. Cards that were carried into a game
    // are among them, since they have no parent and survive loads.
    for (Object* o : world.AllObjects())
      if (!o->Parent()) world.Destroy(o);  // the cards carried into the game go with the process
    Frame();
    // The reset has to come before the menu loads, so that whatever the new menu knows was read
    // from the store. The fake is installed again after the reset, as in the tests that call
    // ResetStatics themselves.
    World::ResetStatics();
    AdService::Install(ads);
    Load(0);
  }
  /// Opens the mode-1 panel and lets the grid fill.
  void OpenGrid() {
    Click("OpenMode_1");
    // Cards arrive one per frame, so three frames fill the grid and the fourth is to spare.
    Frames(4);
  }

  // Kept beside the installed service so that tests can set which videos are loaded, close them
  // and reach the listener.
  std::shared_ptr<FakeAdService> ads;
};

// ---------------------------------------------------------------- start and panels

TEST_F(MenuTest, StartsOnTheModesListAndReturningFromAGameOpensModeOneOnce) {
  Load(0);
  EXPECT_EQ(TheMenu().ActivePanel(), "p_Modes");
  EXPECT_FALSE(Active("p_Mode_1"));
  EXPECT_FALSE(Active("p_Reward"));
  // A one-shot request: the load that honours it also clears it, so the load after that is back on
  // the modes list.
  Menu::showMode_1 = true;
  Load(0);
  EXPECT_EQ(TheMenu().ActivePanel(), "p_Mode_1");
  EXPECT_FALSE(Menu::showMode_1);
  Load(0);
  EXPECT_EQ(TheMenu().ActivePanel(), "p_Modes");
}

// A newer build of the page, once ready, is said in the menu and started at the next return
// to the menu, never in the middle of a menu visit or a game.
TEST_F(MenuTest, ANewVersionIsSaidInTheMenuAndTakenAtTheNextReturn) {
  // Registers the "menu" section that the state report at the end of this test reads.
  content::AddMenuSections();
  Load(0);
  // A second load is already a return to the menu, so this shows that a return without a ready
  // version asks for nothing.
  Load(0);
  EXPECT_FALSE(Active("txtUpdate"));
  EXPECT_EQ(PageUpdate::TakeRequests(), 0) << "nothing to take";
  PageUpdate::SetReady(true);
  Frame();
  EXPECT_TRUE(Active("txtUpdate"));
  Click("OpenMode_1");
  Frame();
  EXPECT_FALSE(Active("txtUpdate")) << "the mission cards take its place";
  Click("OpenModes");
  EXPECT_EQ(PageUpdate::TakeRequests(), 0) << "not in the middle of the menu";
  Load(1);
  Frames(3);
  EXPECT_EQ(PageUpdate::TakeRequests(), 0) << "not in the middle of a game";
  Load(0);
  EXPECT_EQ(PageUpdate::TakeRequests(), 1);
  const nlohmann::json state = StateReport::Build(world);
  // The version is still marked as ready, so the notice shows on this visit too, although the
  // update has been requested.
  EXPECT_TRUE(state["menu"]["updateNotice"].get<bool>());
}

TEST_F(MenuTest, PanelButtonsSwitchPanels) {
  Load(0);
  Click("OpenMode_2");
  EXPECT_EQ(TheMenu().ActivePanel(), "p_Mode_2");
  Click("OpenModes");
  EXPECT_EQ(TheMenu().ActivePanel(), "p_Modes");
  Click("OpenMode_1");
  EXPECT_EQ(TheMenu().ActivePanel(), "p_Mode_1");
}

TEST_F(MenuTest, LabelsShowTheStoredCareerEveryPhysicsStep) {
  Prefs().SetInt("coins", 345);
  Prefs().SetInt("lvl", 4);
  // The stored level and the level worked out from the experience agree here; the next test covers
  // what happens when they differ.
  Prefs().SetInt("exp", 3000);  // level 4: 2554 to 10682
  Prefs().SetInt("countSliceArm", 17);
  Load(0);
  // Longer than the usual frame, so that a physics step, where the labels are written, falls
  // inside it.
  Frame(0.03f);
  EXPECT_EQ(TheMenu().txt_Coins->text, "345");
  EXPECT_EQ(TheMenu().txt_Level->text, "4");
  // Shows Menu::showReward as text: "False" here, and "True" after a video has closed.
  EXPECT_EQ(TheMenu().tsdsdg->text, "False");
  EXPECT_EQ(Missions::countSliceArm, 17);
}

TEST_F(MenuTest, TheLevelShownIsTheExperiencesAsInTheShopsNotTheStoredOne) {
  const struct {
    int32_t storedLevel, exp;
    // The stored level is out of range, too low or negative, and each time the experience decides:
    // 10 gives level 1, 800 gives level 3 and 0 gives level 1.
    const char* shown;
  } cases[] = {{INT32_MAX, 10, "1"}, {1, 800, "3"}, {-7, 0, "1"}};
  for (const auto& c : cases) {
    Prefs().SetInt("lvl", c.storedLevel);
    Prefs().SetInt("exp", c.exp);
    // Static, so it is cleared for each case; otherwise a flag raised in one case would be blamed
    // on the next.
    Game::newLevel = false;
    Load(0);
    Frame(0.03f);
    EXPECT_EQ(TheMenu().txt_Level->text, c.shown) << "stored " << c.storedLevel;
    EXPECT_FALSE(Game::newLevel) << "stored " << c.storedLevel << ": only a game over announces a level";
  }
}

TEST_F(MenuTest, EscapeAndBackAskBeforeQuitting) {
  for (const char* key : {"Escape", "AC Back"}) {
    Load(0);
    world.input.PushKey(key);
    Frame();
    EXPECT_FALSE(Application::quitRequested()) << key;
    EXPECT_EQ(TheMenu().ActivePanel(), "p_Exit") << key;
    // The same key toggles: with the question open, a second press closes it and does not count as
    // a yes.
    world.input.PushKey(key);
    Frame();
    EXPECT_FALSE(Active("p_Exit")) << key << " again takes the question away";
  }
  // The loop ended with the question closed, so this press opens it again for the No button, and
  // the press after that for the Yes button.
  world.input.PushKey("Escape");
  Frame();
  Click("ExitNo");
  EXPECT_FALSE(Active("p_Exit"));
  EXPECT_FALSE(Application::quitRequested());
  world.input.PushKey("Escape");
  Frame();
  Click("ExitYes");
  EXPECT_TRUE(Application::quitRequested());
}

// The quit question and the reward notice are modal: a press anywhere behind them, on Play,
// Mode 2 or the corner's cross, does nothing.
TEST_F(MenuTest, TheQuestionAndTheNoticeTakeEveryPressBehindThem) {
  struct Case {
    const char* layer;
    std::function<void(Menu&)> show;
  };
  const Case cases[] = {{"p_Exit", [](Menu& m) { m.AskExit(true); }}, {"p_Reward", [](Menu& m) { m.ShowReward(); }}};
  for (const Case& c : cases) {
    Load(0);
    c.show(TheMenu());
    Frame();
    for (const char* behind : {"OpenMode_1", "OpenMode_2", "Exit"}) {
      Click(behind);
      EXPECT_TRUE(Active("p_Modes")) << behind << " pressed through " << c.layer;
      EXPECT_FALSE(Active("p_Mode_1") || Active("p_Mode_2")) << behind << " pressed through " << c.layer;
      // With the quit question as the layer, p_Exit is open by design, so only the reward notice
      // can show that the cross was not reached.
      if (std::string(c.layer) != "p_Exit") {
        EXPECT_FALSE(Active("p_Exit")) << behind << " pressed through " << c.layer;
      }
    }
  }
}

TEST_F(MenuTest, BackGoesBackOnePanelAndAsksToQuitOnlyFromTheModes) {
  Load(0);
  // An empty button name stands for the Back key. The last two steps open the quit question from
  // the modes and take it away again, so the walk ends without quitting.
  const std::vector<std::pair<const char*, std::string>> path = {
      {"OpenMode_1", "p_Mode_1"}, {"", "p_Modes"}, {"OpenMode_2", "p_Mode_2"}, {"", "p_Modes"}, {"", "p_Exit"}, {"", "p_Modes"}};
  for (const auto& [button, panel] : path) {
    if (*button) Click(button);
    else {
      world.input.PushKey("AC Back");
      Frame();
    }
    EXPECT_EQ(TheMenu().ActivePanel(), panel) << (*button ? button : "Back");
  }
  EXPECT_FALSE(Application::quitRequested());
}

TEST_F(MenuTest, TheRewardFlagShowsOnlyWithTheDebugKeys) {
  for (bool debug : {false, true}) {
    // Set before the load, so that each pass builds a menu with that setting.
    Application::debugKeys = debug;
    Load(0);
    EXPECT_EQ(Active("tsdsdg"), debug);
  }
  // Static, so it is put back for the tests that follow.
  Application::debugKeys = false;
}

TEST_F(MenuTest, TheSoundButtonCrossesItsNoteOutWhileSoundIsOff) {
  Load(0);
  EXPECT_FALSE(Active("Strike"));
  Click("Sound");
  EXPECT_FALSE(SoundSetting::On());
  EXPECT_TRUE(Active("Strike")) << "off reads as a crossed note, not as the close cross";
  Click("Sound");
  EXPECT_FALSE(Active("Strike"));
}

TEST_F(MenuTest, LinksWithoutAnAddressAreHiddenAndConfiguredOnesOpen) {
  Load(0);
  EXPECT_FALSE(Active("PrivacyPolicy"));
  EXPECT_FALSE(Active("btnOpenAd"));
  Config::Active().privacyPolicyUrl = "https://example.com/privacy";
  Config::Active().promotedGameUrl = "https://example.com/store";
  // The addresses are set after the first load and take effect with this one, which brings the two
  // buttons up.
  Load(0);
  Click("PrivacyPolicy");
  EXPECT_EQ(Application::lastOpenedURL(), "https://example.com/privacy");
  Click("btnOpenAd");
  EXPECT_EQ(Application::lastOpenedURL(), "https://example.com/store");
}

TEST_F(MenuTest, TheSoundToggleIsStoredAndSilencesTheMixer) {
  Mixer mixer;
  // The mixer lives on this test's stack, so the static pointer has to be cleared before the test
  // ends, or later sounds would reach a dead object.
  AudioSource::mixer = &mixer;
  Load(0);
  Click("Sound");
  EXPECT_EQ(Prefs().GetString("sound"), "False");
  EXPECT_EQ(mixer.masterVolume.load(), 0.0f);
  // Forgets the choice in memory, and the next line turns the volume up, so the silence after the
  // load can only come from the stored "False".
  SoundSetting::Reset();
  mixer.masterVolume = 1;
  Load(0);  // a later start reads the choice back
  EXPECT_EQ(mixer.masterVolume.load(), 0.0f);
  Click("Sound");
  EXPECT_EQ(Prefs().GetString("sound"), "True");
  EXPECT_EQ(mixer.masterVolume.load(), 1.0f);
  AudioSource::mixer = nullptr;
}

// ---------------------------------------------------------------- the grid

TEST_F(MenuTest, AFreshCareerShowsTheFirstThreeMissionsOnePerFrame) {
  Load(0);
  Click("OpenMode_1");
  std::vector<int> counts;
  for (int i = 0; i < 5; ++i) {
    // Counted before the frame runs, so the first entry is the still empty grid. The counts 0, 1,
    // 2, 3, 3 show one card per frame and a stop at three.
    counts.push_back(Grid().ChildCount());
    Frame();
  }
  EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 3, 3}));
  EXPECT_EQ(GridTexts(), ListTexts(0, 3));
  // Cards are taken out of the static queue as they are dealt, which leaves the list less three.
  EXPECT_EQ(MngrMissions::_missions.size(), content::MissionList().size() - 3);
}

TEST_F(MenuTest, CardsCountTowardTheirGoalAndAnEventShowsNoCount) {
  Prefs().SetInt("countMode_1", 2);
  Prefs().SetInt("countSliceHead", 3);
  Load(0);
  OpenGrid();
  Frame();
  std::vector<std::string> progress;
  for (int i = 0; i < Grid().ChildCount(); ++i) progress.push_back(Grid().GetChild(i)->GetComponent<Missions>()->ProgressText());
  EXPECT_EQ(progress, (std::vector<std::string>{"2/3", "0/10", "3/5"}));
  // A card's third child holds the progress label; the first two hold the reward and the goal
  // text.
  Object* label = Grid().GetChild(0)->GetChild(2)->GetChild(0);
  EXPECT_EQ(label->GetComponent<Text>()->text, "2/3") << "shown on the card";
  // Cards read the static counter each frame, so 7 is seen at once. The goal is 3, and the label
  // is capped at "3/3".
  Missions::countMode_1 = 7;
  Frame();
  EXPECT_EQ(label->GetComponent<Text>()->text, "3/3") << "never past the goal";
}

// With no record of which missions are done, a count of 4 means the first four, so dealing starts
// at index 4.
TEST_F(MenuTest, AStoredCountOfFourStartsAtTheFifthMission) {
  Prefs().SetInt("countMis", 4);
  Load(0);
  OpenGrid();
  EXPECT_EQ(GridTexts(), ListTexts(4, 3));
}

TEST_F(MenuTest, OpeningAFullGridAgainAddsNothing) {
  Load(0);
  OpenGrid();
  Click("OpenModes");
  // Runs four more frames with the panel open; a grid that dealt again would now hold more than
  // three cards.
  OpenGrid();
  EXPECT_EQ(GridTexts(), ListTexts(0, 3));
}

TEST_F(MenuTest, MissionCardsShowTheirRewardAndGoal) {
  Load(0);
  OpenGrid();
  Object* card = Grid().GetChild(0);
  EXPECT_EQ(card->GetChild(0)->GetChild(0)->GetComponent<Text>()->text,
            std::to_string(content::MissionList()[0].reward));
  EXPECT_EQ(card->GetChild(1)->GetChild(0)->GetComponent<Text>()->text, content::MissionList()[0].text);
}

TEST_F(MenuTest, PlayingCarriesTheCardsAtTheirGridPlaceIntoTheGame) {
  Load(0);
  OpenGrid();
  std::vector<Rect> places;
  // Taken before the click, because playing lifts the cards out of the grid and its layout.
  for (int i = 0; i < 3; ++i) places.push_back(Grid().GetChild(i)->GetComponent<RectTransform>()->WorldRect());
  Click("Mode_1");
  Frame();
  ASSERT_EQ(world.ActiveSceneName(), "Mode 1");
  std::vector<Missions*> cards = world.FindObjectsOfType<Missions>();
  ASSERT_EQ(cards.size(), 3u);
  for (size_t i = 0; i < cards.size(); ++i) {
    // Without a parent and marked to survive loads, a card is not destroyed with the menu scene.
    EXPECT_EQ(cards[i]->object().Parent(), nullptr);
    EXPECT_TRUE(cards[i]->object().surviveLoads);
    EXPECT_FLOAT_EQ(cards[i]->sizeDelta.x, places[i].width);
    // The recorded position is the card's centre, while a Rect starts at its corner: a card at x
    // 100 that is 200 wide is recorded at 200. Cards are compared by index, so they must be found
    // in grid order.
    EXPECT_FLOAT_EQ(cards[i]->position.x, places[i].x + places[i].width / 2);
    EXPECT_FLOAT_EQ(cards[i]->position.y, places[i].y + places[i].height / 2);
  }
}

TEST_F(MenuTest, AMissionCompletedInTheGameIsPaidOnceAndTheGapIsFilledOnReturn) {
  // Clears the static so that the 3 which completes the mission comes from the store.
  Missions::countMode_1 = 0;
  Prefs().SetInt("countMode_1", 3);  // "Play 3 times" is met as soon as the game runs
  Load(0);
  OpenGrid();
  Rect inGrid = Grid().GetChild(0)->GetComponent<RectTransform>()->WorldRect();
  const int32_t reward = content::MissionList()[0].reward;
  Click("Mode_1");
  Frames(3);
  Missions* done = nullptr;
  for (Missions* m : world.FindObjectsOfType<Missions>())
    if (m->helper) done = m;
  ASSERT_NE(done, nullptr);
  // On completion the card moves under the HUD, and the checks below want it exactly where it
  // stood in the menu's grid.
  EXPECT_EQ(done->object().Parent(), &UI::inst->object());
  Rect onHud = done->GetComponent<RectTransform>()->WorldRect();
  EXPECT_NEAR(onHud.x, inGrid.x, 0.01f);
  EXPECT_NEAR(onHud.y, inGrid.y, 0.01f);
  EXPECT_EQ(Game::coins, reward);
  EXPECT_EQ(Game::countCompleteMissions, 1);
  EXPECT_EQ(Prefs().GetInt("coins"), reward);
  EXPECT_EQ(Prefs().GetInt("countMis"), 1);
  // The counter behind a finished mission starts over, in memory and in the store, so the same
  // three games cannot pay again.
  EXPECT_EQ(Missions::countMode_1, 0);
  EXPECT_EQ(Prefs().GetInt("countMode_1"), 0);
  Frames(30);
  EXPECT_EQ(Game::coins, reward) << "paid once";
  // Together with the 30 frames above this makes 120, or 2 s at 60 per second, which is past the
  // 1.8 s; the completed card is gone and two remain.
  Frames(90);  // 1.8 s on the HUD
  EXPECT_EQ(world.FindObjectsOfType<Missions>().size(), 2u);

  UI::inst->OpenMenu();
  Frames(6);
  EXPECT_EQ(TheMenu().ActivePanel(), "p_Mode_1");
  // The two unfinished cards keep their places and the fourth mission of the list takes the free
  // one.
  EXPECT_EQ(GridTexts(), (std::vector<std::string>{ListTexts(1, 1)[0], ListTexts(2, 1)[0], ListTexts(3, 1)[0]}));
}

TEST_F(MenuTest, AShopTripKeepsTheCardsAndTheirEarlierPlace) {
  Load(0);
  OpenGrid();
  Click("Mode_1");
  Frame();
  std::vector<Vec3> placed;
  // The places recorded on the first way into a game. The trip to the shop below starts with the
  // grid hidden and must not overwrite them.
  for (Missions* m : world.FindObjectsOfType<Missions>()) placed.push_back(m->position);
  UI::inst->OpenMenu();
  Frames(6);
  Click("OpenModes");  // the shop is opened from the modes list, with the grid hidden
  Click("OpenBlades");
  Frame();
  ASSERT_EQ(world.ActiveSceneName(), "Blades");
  std::vector<Missions*> cards = world.FindObjectsOfType<Missions>();
  ASSERT_EQ(cards.size(), 3u);
  for (size_t i = 0; i < cards.size(); ++i) EXPECT_FLOAT_EQ(cards[i]->position.x, placed[i].x) << "not recorded";
  Click("OpenMenu");
  Frames(6);
  EXPECT_EQ(GridTexts(), ListTexts(0, 3));
}

// The way in through a shop: the missions panel, a shop, its play button. The card completed in
// that game shows where it stood in the grid and at its size there, as it does straight from
// the menu.
TEST_F(MenuTest, ACardCarriedThroughAShopShowsAtItsGridPlaceWhenCompleted) {
  // The real shop scene is needed here, because the way into the game is its own play button.
  world.RegisterScene(kBladesSceneIndex, kBladesSceneName, content::BuildBladesScene);
  Missions::countMode_1 = 0;
  Prefs().SetInt("countMode_1", 3);  // "Play 3 times" is met as soon as the game runs
  Load(0);
  OpenGrid();
  const Rect inGrid = Grid().GetChild(0)->GetComponent<RectTransform>()->WorldRect();
  Click("OpenBlades");
  Frame();
  ASSERT_EQ(world.ActiveSceneName(), kBladesSceneName);
  Click("OpenMode_1");
  Frames(3);
  ASSERT_EQ(world.ActiveSceneName(), kPlaySceneName);
  Missions* done = nullptr;
  for (Missions* m : world.FindObjectsOfType<Missions>())
    if (m->helper) done = m;
  ASSERT_NE(done, nullptr);
  const Rect onHud = done->GetComponent<RectTransform>()->WorldRect();
  EXPECT_NEAR(onHud.x, inGrid.x, 0.01f);
  EXPECT_NEAR(onHud.y, inGrid.y, 0.01f);
  EXPECT_NEAR(onHud.width, inGrid.width, 0.01f);
  EXPECT_NEAR(onHud.height, inGrid.height, 0.01f);
}

TEST_F(MenuTest, AfterARestartTheCompletedMissionIsGoneAndTheOthersStay) {
  // "Slice off 5 heads" is third in the grid; its count is met as soon as the game runs.
  Prefs().SetInt("countSliceHead", 5);
  Load(0);
  OpenGrid();
  ASSERT_EQ(GridTexts(), ListTexts(0, 3));
  Click("Mode_1");
  Frames(3);
  // One entry per mission in list order, here ending with the done one at index 2.
  EXPECT_EQ(Prefs().GetString("missionsDone"), "False;False;True;") << "which mission was done, not only how many";
  EXPECT_EQ(Prefs().GetInt("countMis"), 1) << "the count is still kept";

  RestartOnTheSameStore();
  OpenGrid();
  // From the count of 1 alone, the first mission would be taken as done and the grid would show
  // indexes 1, 2 and 3. The stored flags give 0, 1 and 3.
  EXPECT_EQ(GridTexts(), (std::vector<std::string>{ListTexts(0, 1)[0], ListTexts(1, 1)[0], ListTexts(3, 1)[0]}))
      << "the first two are still offered, the done one is not, and the next one fills the gap";
  for (size_t i = 0; i < Game::missionsDone.size(); ++i) EXPECT_EQ(Game::missionsDone[i], i == 2) << i;
}

TEST_F(MenuTest, AStoreFromBeforeTheMissionMemoryReadsItsCountAsTheFirstMissionsDone) {
  Prefs().SetInt("countMis", 2);
  Prefs().SetInt("countSliceHead", 5);  // "Slice off 5 heads", the third of the list, completes at once
  Load(0);
  OpenGrid();
  // Missions 0 and 1 count as done, so the grid holds 2, 3 and 4, and the "5 heads" mission at
  // index 2 is among the cards.
  EXPECT_EQ(GridTexts(), ListTexts(2, 3)) << "read as it always was";
  EXPECT_FALSE(Prefs().HasKey("missionsDone")) << "nothing written until a mission is done";
  Click("Mode_1");
  Frames(3);
  // The first write also turns the old count into flags: two from the count of 2 and one for the
  // mission just done.
  EXPECT_EQ(Prefs().GetString("missionsDone"), "True;True;True;");
  EXPECT_EQ(Prefs().GetInt("countMis"), 3);

  RestartOnTheSameStore();
  OpenGrid();
  EXPECT_EQ(GridTexts(), ListTexts(3, 3));
}

TEST_F(MenuTest, AShortListLeavesASmallerGridAndAnEmptyQueue) {
  world.RegisterScene(5, "Short", [](World& w) {
    Object* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    Object* grid = w.CreateObject("Grid", canvas);
    grid->AddComponent<RectTransform>();
    auto all = content::BuildMissionTemplates(w);
    // Two templates for a grid that takes three: both are dealt, the queue runs dry and the
    // remaining frames must cope with that.
    grid->AddComponent<MngrMissions>()->missions = {all[0], all[1]};
  });
  Load(5);
  Frames(4);
  EXPECT_EQ(GridTexts(), ListTexts(0, 2));
  EXPECT_TRUE(MngrMissions::_missions.empty());
}

TEST_F(MenuTest, EveryMissionDoneSaysSoInsteadOfAnEmptyGrid) {
  Load(0);
  OpenGrid();
  EXPECT_FALSE(Active("txtAllDone")) << "missions are on offer";
  World::ResetStatics();
  // A fresh store after the reset gives a second career within one test. The count has to be
  // written after this line and before the load.
  Prefs().OpenInMemory();
  AdService::Install(ads);
  Prefs().SetInt("countMis", static_cast<int>(content::MissionList().size()));
  Load(0);
  OpenGrid();
  EXPECT_EQ(Grid().ChildCount(), 0);
  EXPECT_TRUE(Active("txtAllDone"));
}

// ---------------------------------------------------------------- video reward

TEST_F(MenuTest, TheRewardButtonShowsWhileAVideoIsLoadedAndItsCloseGrantsASaw) {
  Config::Active().adAppKey = "0123456789abcdef0123456789abcdef0123456789abcdef";
  content::AddMenuSections();
  Load(0);
  auto rewardShown = [this] { return StateReport::Build(world)["menu"]["rewardButton"].get<bool>(); };
  EXPECT_FALSE(Active("btnReward")) << "no video loaded";
  EXPECT_FALSE(rewardShown());
  // The fake offers a video only when told to; the button follows on the next frame.
  ads->loaded = {AdType::kNonSkippableVideo};
  Frame();
  EXPECT_TRUE(rewardShown());
  Game::firstSaw = "";
  Game::secondSaw = "0";
  Click("btnReward");
  EXPECT_TRUE(ads->IsShowing(AdType::kNonSkippableVideo));
  EXPECT_FALSE(Active("btnReward")) << "not while the video plays";
  ads->CloseVideo();
  EXPECT_EQ(Game::secondSaw, "1");
  EXPECT_EQ(Prefs().GetString("secondSaw"), "1") << "saved at once";
  Frame(0.03f);
  EXPECT_TRUE(Active("p_Reward")) << "the same notice as any closed video";
  EXPECT_FALSE(Active("btnReward")) << "until the next video has loaded";
  StateReport::ClearSections();
}

// "+1 saw" pays one saw per game played, with or without an ad key: pressed again before a game
// is finished it says when the next is ready and shows nothing; a finished game earns the next,
// and the spent one stays spent across a restart of the process.
TEST_F(MenuTest, TheRewardButtonPaysOneSawPerGamePlayed) {
  for (const char* key : {"", "0123456789abcdef0123456789abcdef0123456789abcdef"}) {
    SCOPED_TRACE(*key ? "with an ad key" : "the built-in card");
    // Both keys run within one test, so statics, store and ad service are renewed for each, and
    // the key is set before the menu loads.
    World::ResetStatics();
    Prefs().OpenInMemory();
    AdService::Install(ads);
    Config::Active().adAppKey = key;
    Load(0);
    Game::firstSaw = "";
    Game::secondSaw = "0";
    auto caption = [this] { return TheMenu().txtReward->text; };
    // One attempt at the reward. A video is always on offer, so only the rule of one saw per game
    // can refuse it, and then nothing is showing and there is nothing to close.
    auto watch = [this] {
      ads->loaded = {AdType::kNonSkippableVideo};
      Frame();
      Click("btnReward");
      if (ads->IsShowing(AdType::kNonSkippableVideo)) ads->CloseVideo();
      Frame();
    };
    watch();
    EXPECT_EQ(Game::SawStock(), 1);
    EXPECT_EQ(Prefs().GetString("videoSaw"), "False") << "spent, and stored so";
    for (int i = 0; i < 10; ++i) watch();
    EXPECT_EQ(Game::SawStock(), 1) << "ten more presses before a game is finished";
    EXPECT_EQ(caption(), "+1 saw after a game");
    EXPECT_FALSE(TheMenu().btnReward->GetComponent<Button>()->interactable);

    RestartOnTheSameStore();
    // Reads the career back from the store, so the stock compared below is the saved one.
    Saves::LoadCareer();
    watch();
    EXPECT_EQ(Game::SawStock(), 1) << "a restart of the process earns nothing";

    Load(1);
    UI::inst->StartRoutine(UI::inst->GameOver());
    // The game over routine waits for its delay first; the five extra frames carry it past the
    // wait to where the next saw is earned.
    Frames(static_cast<int>(UI::kGameOverDelay / kFrame) + 5);
    EXPECT_EQ(Prefs().GetString("videoSaw"), "True") << "a finished game earns the next";
    Load(0);
    EXPECT_EQ(caption(), "+1 saw");
    watch();
    // The finished game pays for exactly one more: this attempt adds a saw and the one after it
    // adds none.
    EXPECT_EQ(Game::SawStock(), 2);
    watch();
    EXPECT_EQ(Game::SawStock(), 2);
  }
}

TEST_F(MenuTest, AddingASawCarriesIntoTheLeadingDigit) {
  struct Case { const char* first; const char* second; const char* nextFirst; const char* nextSecond; };
  // The stock is kept as two digit strings, the first empty below ten. So 10 becomes 11, 9 carries
  // to "1" and "0", and 5 becomes 6 with the first still empty.
  for (const Case& c : {Case{"1", "0", "1", "1"}, Case{"", "9", "1", "0"}, Case{"", "5", "", "6"}}) {
    Game::firstSaw = c.first;
    Game::secondSaw = c.second;
    Menu::AddSaw();
    EXPECT_EQ(Game::firstSaw, c.nextFirst) << c.first << c.second;
    EXPECT_EQ(Game::secondSaw, c.nextSecond) << c.first << c.second;
    // AddSaw stores the result itself; no caller has to save.
    EXPECT_EQ(Prefs().GetString("secondSaw"), c.nextSecond);
  }
}

TEST_F(MenuTest, AClosedVideoGrantsASawAndShowsTheNoticeFor3Point8Seconds) {
  Load(0);
  Game::firstSaw = "";
  Game::secondSaw = "3";
  ASSERT_NE(ads->VideoListener(), nullptr);
  ads->VideoListener()->OnNonSkippableVideoShowFailed();
  EXPECT_EQ(Game::secondSaw, "3") << "a failed show grants nothing";
  // Closing is what pays, whether or not the video was watched to the end; only a failed show pays
  // nothing.
  ads->VideoListener()->OnNonSkippableVideoClosed(false);  // not watched to the end
  EXPECT_EQ(Game::secondSaw, "4");
  EXPECT_TRUE(Menu::showReward);
  Frame(0.03f);
  EXPECT_TRUE(Active("p_Reward"));
  EXPECT_EQ(TheMenu().tsdsdg->text, "True");
  // With the 0.03 s frame above this reaches 3.73 s, just short of 3.8. The 12 frames that follow
  // add 0.2 s and pass it.
  Frames(3.7f / kFrame);
  EXPECT_TRUE(Active("p_Reward"));
  Frames(12);
  EXPECT_FALSE(Active("p_Reward"));
  EXPECT_FALSE(Menu::showReward);
}

TEST_F(MenuTest, AVideoClosedDuringAGameStillAddsAndSavesTheSaw) {
  Load(0);
  Load(1);
  Game::firstSaw = "";
  Game::secondSaw = "2";
  // Puts the 2 on the HUD first, so the 3 seen later comes from closing the video.
  UI::inst->ConvertCountSaw();
  // The menu scene has been left, yet the listener is still registered and pays without a Menu on
  // screen.
  ads->VideoListener()->OnNonSkippableVideoClosed(true);
  EXPECT_EQ(Game::secondSaw, "3");
  EXPECT_EQ(Prefs().GetString("secondSaw"), "3");
  EXPECT_EQ(UI::inst->txt_CountSaw->text, "3") << "the HUD shows the saw won at once";
  EXPECT_TRUE(Menu::showReward) << "no notice could hide it";
}

// ---------------------------------------------------------------- promotion animation

TEST_F(MenuTest, TheBuiltInBundleLoadsOnceAndLaterStartsAnimateAtOnce) {
  Load(0);
  EXPECT_TRUE(Active("loading"));
  FramesUntilTheBundleSettles();
  ASSERT_TRUE(Menu::loaded) << Menu::bundleError.value_or("");
  EXPECT_EQ(Menu::sprites.size(), 24u);
  EXPECT_FALSE(Active("loading"));
  // The pictures and the loaded flag are static, so this menu has them from its first frame and
  // needs no wait.
  Load(0);
  EXPECT_FALSE(Active("loading"));
  EXPECT_EQ(TheMenu().imageAd->sprite, Menu::sprites[0]) << "the animation starts with the menu";
}

TEST_F(MenuTest, TwentyFramesPlayInOrderAndStartOver) {
  for (int i = 0; i < 20; ++i) {
    auto s = std::make_shared<Sprite>();
    s->name = std::to_string(i);
    Menu::sprites.push_back(s);
  }
  // Marked as loaded before the scene starts, so the menu plays these pictures and not a bundle's.
  Menu::loaded = true;
  Load(0);
  std::vector<std::string> shown;
  for (int i = 0; i < 44; ++i) {  // 0.03 s a frame is two frames at 60 per second
    // Notes a name only when it changes, which turns the 44 frames into the order of pictures,
    // whatever time each one stayed.
    if (shown.empty() || shown.back() != TheMenu().imageAd->sprite->name) shown.push_back(TheMenu().imageAd->sprite->name);
    Frame();
  }
  std::vector<std::string> expected;
  // 44 frames at two per picture are 22 pictures: 0 to 19, then 0 and 1 again.
  for (int i = 0; i < 22; ++i) expected.push_back(std::to_string(i % 20));
  EXPECT_EQ(shown, expected);
}

TEST_F(MenuTest, AFailedDownloadKeepsTheLoadingSignAndTheNextStartTriesAgain) {
  HttpServer server;
  // The path is not served yet, so the download fails. The query part is there to prove that the
  // error text leaves it out.
  Config::Active().promoBundleUrl = server.Url("/missing.zip?key=secret");
  Load(0);
  FramesUntilTheBundleSettles();
  EXPECT_FALSE(Menu::loaded);
  EXPECT_TRUE(Active("loading"));
  ASSERT_TRUE(Menu::bundleError.has_value());
  EXPECT_EQ(Menu::bundleError->find("secret"), std::string::npos) << *Menu::bundleError;
  server.Set("/missing.zip", {200, FramesZip(3)});
  // A leftover error would end the wait below at once, before the second download could finish.
  Menu::bundleError.reset();
  Load(0);
  FramesUntilTheBundleSettles();
  EXPECT_EQ(server.Hits("/missing.zip"), 2);
  EXPECT_TRUE(Menu::loaded);
  EXPECT_EQ(Menu::sprites.size(), 3u);
  EXPECT_FALSE(Menu::bundleError.has_value());
}

TEST_F(MenuTest, ABundleOverThePixelBudgetIsRefusedWhole) {
  HttpServer server;
  server.Set("/b.zip", {200, FramesZip(3, 64)});
  Config::Active().promoBundleUrl = server.Url("/b.zip");
  // Room for two pictures of 64 by 64 at 4 bytes a pixel, 32768 bytes, while the three in the
  // bundle need 49152. The two that would fit are not kept either.
  Menu::bundleLimits.maxPixelBytes = 2 * 64 * 64 * 4;
  Load(0);
  FramesUntilTheBundleSettles();
  EXPECT_FALSE(Menu::loaded);
  EXPECT_TRUE(Menu::sprites.empty());
  EXPECT_TRUE(Active("loading"));
}

/// Lines the menu logged about its bundle.
int BundleLines(const std::string& log) {
  int lines = 0;
  // Searching again from one past the last hit finds the next one and lets the loop end.
  for (size_t at = log.find("menu: promotion bundle"); at != std::string::npos; at = log.find("menu: promotion bundle", at + 1))
    ++lines;
  return lines;
}

TEST_F(MenuTest, ABundleOfWhichNoEntryIsAPictureFailsInOneLineAndIsTriedAgain) {
  HttpServer server;
  // Two entries have a picture's name but not its content and the third is plain text, so none can
  // be used and the whole bundle counts as failed.
  server.Set("/b.zip", {200, ZipBytes({{"a.png", "not a picture"}, {"b.png", std::string(5000, '\0')},
                                       {"c.txt", "hello"}})});
  Config::Active().promoBundleUrl = server.Url("/b.zip");
  testing::internal::CaptureStderr();
  Load(0);
  FramesUntilTheBundleSettles();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(Menu::loaded);
  EXPECT_TRUE(Active("loading"));
  ASSERT_TRUE(Menu::bundleError.has_value());
  EXPECT_NE(Menu::bundleError->find("none of its 3 entries"), std::string::npos) << *Menu::bundleError;
  EXPECT_EQ(BundleLines(log), 1) << log;

  // One usable picture is enough for success; the bad entry is only mentioned as skipped, again in
  // a single line.
  server.Set("/b.zip", {200, ZipBytes({{"a.png", "not a picture"}, {"b.png", PngBytes(8, 8)}})});
  Menu::bundleError.reset();
  testing::internal::CaptureStderr();
  Load(0);
  FramesUntilTheBundleSettles();
  const std::string second = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(Menu::loaded) << "the next start tries again";
  EXPECT_EQ(Menu::sprites.size(), 1u);
  EXPECT_EQ(BundleLines(second), 1) << second;
  EXPECT_NE(second.find("skipped 1 of 2 entries"), std::string::npos) << second;
}

TEST_F(MenuTest, AnEmptyBundleHidesTheSignAndPlaysNothing) {
  HttpServer server;
  // The only entry is a folder, so there is no file that could fail. That counts as loaded with no
  // pictures, unlike a bundle whose files are all unusable.
  server.Set("/empty.zip", {200, ZipBytes({{"folder/", ""}})});
  Config::Active().promoBundleUrl = server.Url("/empty.zip");
  Load(0);
  FramesUntilTheBundleSettles();
  EXPECT_TRUE(Menu::loaded);
  EXPECT_FALSE(Active("loading"));
  EXPECT_EQ(TheMenu().imageAd->sprite, nullptr);
}

TEST_F(MenuTest, DebugKeyDEmptiesTheStoreAndLeavesTheLabels) {
  Application::debugKeys = true;
  Prefs().SetInt("coins", 80);
  Load(0);
  Frame(0.03f);
  world.input.PushKey("D");
  Frame(0.03f);
  EXPECT_FALSE(Prefs().HasKey("coins"));
  // The label still reads 80 a physics step after the store was emptied, so it shows the career in
  // memory and does not read the store again.
  EXPECT_EQ(TheMenu().txt_Coins->text, "80");
}

}  // namespace
}  // namespace hm::test
