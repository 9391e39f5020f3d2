/*
 * Checks the blade shop and the board shop from outside: which colours, badges and lock labels
 * they show, what a purchase or selection does to the career, and how a player leaves them. A test
 * sets the static career in Game or the stored values in Prefs, opens a scene by name, then taps
 * widgets by name or calls the panel directly. Results are read back from four places: the
 * widgets, Game, Prefs and the "shop" section of the state report. The career, screen size and
 * language go in before the shop opens, because the panel takes them up as it appears. Game, Menu,
 * Config and AdService hold static state, so the order of setup and the restoring of it matter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ShopScenes.h"
#include "content/Sprites.h"
#include "platform/ads/AdService.h"
#include "platform/ads/FakeAdService.h"
#include "platform/automation/StateReport.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Application.h"
#include "platform/services/Config.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "progression/Game.h"
#include "screens/Menu.h"
#include "screens/MngrBladesPanel.h"
#include "screens/MngrCuttingBoards.h"
#include "screens/WidgetShake.h"
#include "support/case_name.h"
#include "support/scene_fixture.h"
#include "support/screen_fixture.h"

namespace hm::test {
namespace {

const std::string kGoodKey = "0123456789abcdef0123456789abcdef0123456789abcdef";

/// The two shops with the menu and a stand-in game around them, a fake ad service whose top
/// banner is loaded, and a fresh store.
class ShopTest : public ScreenTest {
 protected:
  // The base fixture goes first, since the sprites and scenes are put into its world. The old key
  // is saved before it is overwritten, so TearDown can put it back. Scene 0 is the menu and scene
  // 1 holds nothing but an object named "Game"; the tests on leaving a shop tell the two apart by
  // these indices.
  void SetUp() override {
    ScreenTest::SetUp();
    content::LoadSprites(world, nullptr);
    savedKey = Config::Active().adAppKey;
    Config::Active().adAppKey = kGoodKey;
    fake->loaded = {AdType::kBannerTop};
    AdService::Install(fake);
    ui.screenSize = {1920, 1080};
    world.RegisterScene(0, "Menu", [](World& w) { w.CreateObject("Menu")->AddComponent<Menu>(); });
    world.RegisterScene(1, "Mode 1", [](World& w) { w.CreateObject("Game"); });
    world.RegisterScene(kBladesSceneIndex, kBladesSceneName, content::BuildBladesScene);
    world.RegisterScene(kBoardsSceneIndex, kBoardsSceneName, content::BuildBoardsScene);
    content::AddShopSection();
  }
  // Undoes SetUp in reverse: the ad service and the config key outlive the fixture, so both are
  // put back before the base class takes down its part.
  void TearDown() override {
    AdService::Install(nullptr);
    Config::Active().adAppKey = savedKey;
    ScreenTest::TearDown();
  }

  // Loads a scene by name and runs two frames, so that the scene is in place and its widgets are
  // laid out before a test looks at them. It returns void because ASSERT_TRUE needs that.
  void Open(const std::string& scene) {
    ASSERT_TRUE(world.LoadScene(scene));
    world.RunFrame(kFrame);
    world.RunFrame(kFrame);
  }
  // Builds a new report on each call, so a kept copy is a snapshot from before any later tap. The
  // result is null when no shop is open.
  nlohmann::json Shop() { return StateReport::Build(world)["shop"]; }
  // Dereferences the search result unchecked, so a shop scene must be open. Fetch the panel again
  // after each Open, as the next scene brings its own.
  ShopPanel& Panel() { return *world.FindObjectOfType<ShopPanel>(); }
  Object& Item(int i) { return *Panel().Item(i); }
  Color Background(int i) { return Item(i).GetComponent<UiImage>()->color; }
  Object* BuyButton(int i) { return Item(i).GetChild(ShopPanel::kBuyButtonChild); }
  Color BuyColour(int i) { return BuyButton(i)->GetComponent<UiImage>()->color; }
  bool Clickable(int i) { return BuyButton(i)->GetComponent<Button>()->IsInteractable(); }
  // A missing object counts as not shown, so a child the scene lacks can be asked about without a
  // null check.
  bool Shown(Object* o) { return o && o->ActiveInHierarchy(); }
  bool LockShown(int i) { return Shown(Item(i).GetChild(ShopPanel::kLockLabelChild)); }

  /// A career at the start of that level: the shops take the level the experience gives.
  static void ReachLevel(int32_t level) {
    // Adds up the requirements of the levels below the wanted one. Level 1 skips the loop and
    // leaves 0 experience; level 3 adds kFirstRequirement and then NextRequirement of it.
    // Experience and level have to agree, because the shops work the level out from the
    // experience.
    Game::exp = 0;
    for (int32_t l = 1, requirement = Game::kFirstRequirement; l < level; ++l) {
      Game::exp += requirement;
      requirement = Game::NextRequirement(requirement);
    }
    Game::lvl = level;
  }

  static bool Same(Color a, Color b) {
    // Compares each channel with a small tolerance, as colours are floats and may not match bit
    // for bit.
    return std::abs(a.r - b.r) < 1e-5f && std::abs(a.g - b.g) < 1e-5f && std::abs(a.b - b.b) < 1e-5f &&
           std::abs(a.a - b.a) < 1e-5f;
  }

  // Shared with AdService, so a test can still change what is loaded after SetUp has installed it.
  std::shared_ptr<FakeAdService> fake = std::make_shared<FakeAdService>();
  std::string savedKey;
};

// ---------------------------------------------------------------- how each item looks

/// What one blade item shows after the shop opens. A shown buy button always takes the tap
/// (a buy that cannot be made says why); green says it can be paid.
struct Look {
  // kCannotBuy covers both a price out of reach and a level not reached; lockShown tells the two
  // apart.
  enum Card { kSelected, kOwned, kAsAuthored, kCannotBuy } card;
  // `green` is only checked when buyShown is true, so its value means nothing for selected and
  // owned items.
  bool buyShown, green, lockShown;
};

// `owned` and `looks` are both indexed by blade, and `used` is the index of the selected one.
struct LookCase {
  const char* name;
  int32_t coins, lvl;
  std::array<bool, 4> owned;
  int32_t used;
  std::array<Look, 4> looks;
};

class ShopLookTest : public ShopTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(ShopLookTest, ItemsAreColouredByTheirState) {
  const LookCase& c = GetParam();
  // The career is complete before Open because nothing afterwards refreshes the cards.
  Game::coins = c.coins;
  ReachLevel(c.lvl);
  Game::blades = c.owned;
  Game::usedBlade = c.used;
  Open("Blades");
  for (int i = 0; i < 4; ++i) {
    const Look& look = c.looks[static_cast<size_t>(i)];
    const std::string where = "blade " + std::to_string(i);
    switch (look.card) {
      case Look::kSelected: EXPECT_TRUE(Same(Background(i), ShopPanel::kSelectedColour)) << where; break;
      case Look::kOwned: EXPECT_TRUE(Same(Background(i), ShopPanel::kOwnedColour)) << where; break;
      case Look::kCannotBuy: EXPECT_TRUE(Same(Background(i), ShopPanel::kCannotBuyColour)) << where; break;
      case Look::kAsAuthored:
        // The scene's own colour is not known here, so the check is that the card has none of the
        // three colours the panel paints.
        for (Color set : {ShopPanel::kSelectedColour, ShopPanel::kOwnedColour, ShopPanel::kCannotBuyColour})
          EXPECT_FALSE(Same(Background(i), set)) << where << " keeps the colour the scene gave it";
        break;
    }
    EXPECT_EQ(Shown(BuyButton(i)), look.buyShown) << where;
    if (look.buyShown) {
      EXPECT_TRUE(Clickable(i)) << where;
      EXPECT_TRUE(Same(BuyColour(i), look.green ? ShopPanel::kPayableButton : ShopPanel::kGreyButton)) << where;
    }
    EXPECT_EQ(LockShown(i), look.lockShown) << where;
  }
}

// The five looks the cases below are built from. kDear and kLocked both have a grey button that
// still takes taps, and differ only in the lock label.
constexpr Look kSel{Look::kSelected, false, false, false};
constexpr Look kOwn{Look::kOwned, false, false, false};
constexpr Look kGreen{Look::kAsAuthored, true, true, false};
constexpr Look kDear{Look::kCannotBuy, true, false, false};
constexpr Look kLocked{Look::kCannotBuy, true, false, true};

// In the last case the career has 0 coins at level 4: blades 0 and 2 are owned, blade 3 is in use,
// and blade 1 is unlocked but cannot be paid. The third case has 5000 coins at level 1, which
// shows that coins do not lift a lock.
INSTANTIATE_TEST_SUITE_P(
    Blades, ShopLookTest,
    ::testing::Values(
        // 400 coins at level 2: the second blade (380, level 2) can be paid; the others wait for level 4.
        LookCase{"PayableAtItsLevel", 400, 2, {true, false, false, false}, 0, {kSel, kGreen, kLocked, kLocked}},
        LookCase{"TooDearAtItsLevel", 100, 4, {true, false, false, false}, 0, {kSel, kDear, kDear, kDear}},
        LookCase{"LockedWhateverTheCoins", 5000, 1, {true, false, false, false}, 0, {kSel, kLocked, kLocked, kLocked}},
        LookCase{"OwnedItemsShowNoBuyButton", 0, 4, {true, false, true, true}, 3, {kOwn, kDear, kOwn, kSel}}),
    CaseName());

// ---------------------------------------------------------------- buying and selecting

TEST_F(ShopTest, BuyingTheSecondBladeWithFourHundredCoins) {
  Game::coins = 400;
  ReachLevel(2);
  Open("Blades");
  Click("BuyBlade_1");
  // 400 coins less the price of 380.
  EXPECT_EQ(Game::coins, 20);
  EXPECT_TRUE(Game::blades[1]);
  EXPECT_EQ(Game::usedBlade, 1) << "a bought blade is selected at once";
  // The default of -1 cannot be mistaken for a real value, so this also proves that the key was
  // written.
  EXPECT_EQ(Prefs().GetInt("coins", -1), 20);
  // Each flag is stored as a word followed by a semicolon, the last one included.
  EXPECT_EQ(Prefs().GetString("blades"), "True;True;False;False;");
  EXPECT_EQ(Prefs().GetInt("usedBlade", -1), 1);
  EXPECT_TRUE(Same(Background(1), ShopPanel::kSelectedColour));
  EXPECT_TRUE(Same(Background(0), ShopPanel::kOwnedColour));
  EXPECT_FALSE(Shown(BuyButton(1)));
  for (int i : {2, 3}) EXPECT_TRUE(Same(BuyColour(i), ShopPanel::kGreyButton)) << "blade " << i << " costs more than 20";
  const nlohmann::json shop = Shop();
  EXPECT_EQ(shop["coins"], 20);
  EXPECT_EQ(shop["items"][1]["state"], "selected");
  EXPECT_EQ(shop["items"][0]["state"], "owned");
}

TEST_F(ShopTest, ATapOnALockedItemBuysNothingAndShowsTheLevelItNeeds) {
  Game::coins = 400;
  ReachLevel(1);
  Open("Blades");
  // The buy button and the card itself must answer alike. The second tap starts from the same
  // career, because the first one changed nothing.
  for (const char* tap : {"BuyBlade_1", "Select_1"}) {
    Click(tap);
    EXPECT_EQ(Game::coins, 400) << tap;
    EXPECT_FALSE(Game::blades[1]) << tap;
    EXPECT_EQ(Game::usedBlade, 0) << tap;
    EXPECT_FALSE(Prefs().HasKey("coins")) << tap;
    EXPECT_EQ(Shop()["items"][1]["state"], "locked") << tap;
    EXPECT_EQ(Shop()["notice"], "Required Level -= 2 =-") << tap;
    EXPECT_TRUE(Item(1).GetChild(ShopPanel::kLockLabelChild)->GetComponent<WidgetShake>()->Playing()) << tap;
  }
}

TEST_F(ShopTest, ABuyTheCoinsDoNotCoverShakesTheButtonAndSaysSo) {
  Game::coins = 100;
  ReachLevel(4);
  Open("Blades");
  auto* place = BuyButton(1)->GetComponent<RectTransform>();
  // Taken before the tap, as the shake moves anchoredPosition itself.
  const Vec2 rest = place->anchoredPosition;
  Click("BuyBlade_1");
  EXPECT_EQ(Game::coins, 100);
  EXPECT_FALSE(Game::blades[1]);
  EXPECT_FALSE(Prefs().HasKey("coins")) << "nothing paid, nothing saved";
  EXPECT_EQ(Shop()["notice"], "Not enough coins");
  EXPECT_TRUE(BuyButton(1)->GetComponent<WidgetShake>()->Playing());
  EXPECT_NE(place->anchoredPosition.x, rest.x) << "the button is off its place mid-shake";
  // Enough frames for both the shake and the notice to run out.
  for (int i = 0; i < 100; ++i) world.RunFrame(kFrame);
  EXPECT_TRUE(Shop()["notice"].is_null()) << "the notice goes after a moment";
  EXPECT_FLOAT_EQ(place->anchoredPosition.x, rest.x) << "and the button is back where it was";
  EXPECT_FLOAT_EQ(place->anchoredPosition.y, rest.y);
}

TEST_F(ShopTest, OwnedItemsShowABadgeInsteadOfTheirPrice) {
  ReachLevel(4);
  Game::blades = {true, false, true, false};
  Game::usedBlade = 2;
  Open("Blades");
  auto badges = [this] {
    std::vector<nlohmann::json> out;
    // The report is kept in a named variable because the loop would otherwise walk a reference
    // into a temporary already destroyed. Being const, it also needs a "badge" key in each item,
    // null where there is no badge.
    const nlohmann::json shop = Shop();
    for (const auto& item : shop["items"]) out.push_back(item["badge"]);
    return out;
  };
  EXPECT_EQ(badges(), (std::vector<nlohmann::json>{"Owned", nullptr, "Selected", nullptr}));
  EXPECT_FALSE(Shown(Item(0).GetChild(ShopPanel::kPriceChild))) << "an owned item shows no price";
  EXPECT_TRUE(Shown(Item(1).GetChild(ShopPanel::kPriceChild)));
  Click("Select_0");
  EXPECT_EQ(badges(), (std::vector<nlohmann::json>{"Selected", nullptr, "Owned", nullptr}));
}

TEST_F(ShopTest, BadgesAndNoticesReadRussianOnARussianSystem) {
  // Set before Open so the badges are made in Russian. The override is static, so the test ends by
  // setting English again.
  Application::OverrideLanguage("ru");
  Game::coins = 10;
  ReachLevel(4);
  Open("Blades");
  Click("BuyBlade_1");
  EXPECT_EQ(Shop()["items"][0]["badge"], "Выбрано");
  EXPECT_EQ(Shop()["notice"], "Не хватает монет");
  Application::OverrideLanguage("en");
}

TEST_F(ShopTest, ARefreshNeverShowsAHiddenLabelAgain) {
  Game::coins = 400;
  ReachLevel(2);
  Open("Blades");
  auto& blades = static_cast<MngrBladesPanel&>(Panel());
  // Lowers the level under an open shop: blade 1 was unlocked at level 2, so its label was hidden
  // when the shop opened. The refresh turns the button grey again but leaves the label hidden.
  ReachLevel(1);
  blades.HandleBlades();
  EXPECT_FALSE(LockShown(1)) << "a hidden lock label stays hidden";
  EXPECT_TRUE(Same(BuyColour(1), ShopPanel::kGreyButton));
}

TEST_F(ShopTest, SelectingAnItemNotOwnedChangesNothingButSaves) {
  ReachLevel(4);
  Game::blades = {true, false, true, false};
  Open("Blades");
  auto& blades = static_cast<MngrBladesPanel&>(Panel());
  // Blade 1 is not owned, so blade 0 stays in use, yet the flags and the index are both written to
  // the store.
  blades.Select(1);
  EXPECT_EQ(Game::usedBlade, 0);
  EXPECT_EQ(Prefs().GetString("blades"), "True;False;True;False;");
  EXPECT_EQ(Prefs().GetInt("usedBlade", -1), 0);
  Click("Select_2");
  EXPECT_EQ(Game::usedBlade, 2);
  EXPECT_EQ(Prefs().GetInt("usedBlade", -1), 2);
  EXPECT_TRUE(Same(Background(2), ShopPanel::kSelectedColour));
  EXPECT_TRUE(Same(Background(0), ShopPanel::kOwnedColour));
  blades.Select(7);  // no such item: nothing but the save
  blades.BuyBlade(-1);
  EXPECT_EQ(Game::usedBlade, 2);
}

TEST_F(ShopTest, BuyingAndSelectingABoard) {
  Game::coins = 600;
  ReachLevel(2);
  Open("Boards");
  Click("BuyBoard_1");
  // The second board costs 500, so 600 coins leave 100.
  EXPECT_EQ(Game::coins, 100);
  EXPECT_EQ(Game::usedBoard, 1);
  EXPECT_EQ(Prefs().GetString("boards"), "True;True;False;");
  EXPECT_EQ(Prefs().GetInt("usedBoard", -1), 1);
  EXPECT_EQ(Prefs().GetInt("coins", -1), 100);
  EXPECT_EQ(Shop()["items"][2]["state"], "locked");
  Click("Select_0");
  EXPECT_EQ(Game::usedBoard, 0);
  EXPECT_EQ(Prefs().GetInt("usedBoard", -1), 0);
}

// ---------------------------------------------------------------- sizes from the screen

TEST_F(ShopTest, ATallScreenGivesNarrowItemsAndItsOwnPadding) {
  ui.screenSize = {1080, 1920};
  Open("Blades");
  auto& blades = static_cast<MngrBladesPanel&>(Panel());
  EXPECT_EQ(blades.paddingVertical, 76);
  EXPECT_EQ(blades.itemWidth, 240);
  // preferredWidth and the padding are in canvas units, while itemWidth and paddingVertical are
  // screen pixels. Multiplying by the scale brings them together: at a scale of 0.5, a width of
  // 480 units would be 240 pixels.
  const float scale = blades.GetComponent<RectTransform>()->GetCanvas()->ScaleFactor();
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(Item(i).GetComponent<LayoutElement>()->preferredWidth * scale, 240, 0.01f) << "blade " << i;
  EXPECT_NEAR(blades.GetComponent<HorizontalLayoutGroup>()->padding.top * scale, 76, 0.01f);
}

TEST_F(ShopTest, AScreenWiderThanSixteenByNineKeepsTheBackdropWholeAndThePicturesReadable) {
  // One screen wider than 16:9, two of exactly that shape and one upright; the shop is opened
  // afresh for each.
  for (Vec2 screen : {Vec2{2400, 1080}, Vec2{1920, 1080}, Vec2{1280, 720}, Vec2{1080, 1920}}) {
    ui.screenSize = screen;
    const std::string at = std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
    Open("Blades");
    Object* board = world.FindObject("Board");
    ASSERT_NE(board, nullptr) << at;
    EXPECT_TRUE(board->GetComponent<SpriteRenderer>()->backdrop) << at << ": the board reaches past the view";
    const Rect picture = Item(0).GetChild(0)->GetComponent<RectTransform>()->ScreenRect();
    // A sixth of the screen's short side at least: the blade is there to be looked at.
    EXPECT_GT(picture.height, std::min(screen.x, screen.y) / 6) << at;
  }
}

TEST_F(ShopTest, TheBoardShopKeepsItsItemWidths) {
  Open("Boards");
  const float width = Item(0).GetComponent<LayoutElement>()->preferredWidth;
  ui.screenSize = {1080, 1920};
  // Refreshes after the screen has turned upright. Unlike the blade shop, this panel must leave
  // the width from the scene as it was.
  static_cast<MngrCuttingBoards&>(Panel()).HandleBoards();
  EXPECT_FLOAT_EQ(Item(0).GetComponent<LayoutElement>()->preferredWidth, width);
}

TEST_F(ShopTest, TheListOpensAtItsStart) {
  Open("Blades");
  Object* view = Panel().object().Parent();
  ASSERT_NE(view, nullptr);
  // The scrollbar is the second child of the panel's parent, so this depends on the order in which
  // the scene adds them.
  auto* bar = view->GetChild(1)->GetComponent<Scrollbar>();
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->value, 0);
}

// ---------------------------------------------------------------- labels, banner, leaving

TEST_F(ShopTest, AShopOpenedFirstShowsTheStoredCareer) {
  // Only the store is filled and Game is left alone, so the labels can be right only if the shop
  // loads the career itself.
  Prefs().SetInt("coins", 123);
  Prefs().SetInt("lvl", 3);
  Prefs().SetInt("exp", 800);
  for (const char* scene : {"Blades", "Boards"}) {
    Open(scene);
    EXPECT_EQ(Panel().txt_Coins.Get()->text, "123") << scene;
    EXPECT_EQ(Panel().txt_Level.Get()->text, "3") << scene;
    EXPECT_EQ(Shop()["level"], 3) << scene;
    EXPECT_EQ(Shop()["scene"], scene);
  }
}

TEST_F(ShopTest, TheShopsTakeTheLevelTheExperienceGivesNotTheStoredOne) {
  Prefs().SetInt("coins", 5000);
  const struct {
    int32_t storedLevel, exp;
    const char* shown;
  } cases[] = {{1000000000, 10, "1"}, {1, 800, "3"}};
  for (const auto& c : cases) {
    Prefs().SetInt("lvl", c.storedLevel);
    Prefs().SetInt("exp", c.exp);
    for (const char* scene : {"Blades", "Boards"}) {
      Open(scene);
      EXPECT_EQ(Panel().txt_Level.Get()->text, c.shown) << scene << " stored " << c.storedLevel;
      EXPECT_EQ(LockShown(1), std::string(c.shown) == "1") << scene << ": the second item needs level 2";
    }
  }
}

TEST_F(ShopTest, TheBannerShowsWhileAShopIsOpen) {
  Open("Blades");
  EXPECT_TRUE(fake->IsShowing(AdType::kBannerTop));
  EXPECT_EQ(Shop()["banner"], true);
  Click("OpenMenu");
  // Gives the scene change a frame to take effect before the banner and the report are checked.
  world.RunFrame(kFrame);
  EXPECT_FALSE(fake->IsShowing(AdType::kBannerTop));
  EXPECT_TRUE(Shop().is_null()) << "no shop in the menu";
}

TEST_F(ShopTest, NoBannerLoadedShowsNone) {
  // Cleared before Open, since the shop asks for its banner while it is opening.
  fake->loaded.clear();
  Open("Boards");
  EXPECT_FALSE(fake->IsShowing(AdType::kBannerTop));
  EXPECT_EQ(Shop()["banner"], false);
}

TEST_F(ShopTest, EscapeAndBackGoBackToTheMenu) {
  for (const char* key : {"Escape", "AC Back"}) {
    Open("Boards");
    world.input.PushKey(key);
    world.RunFrame(kFrame);
    // The flag is set in the frame that handles the key, while the change of scene is only checked
    // a frame later.
    EXPECT_TRUE(Menu::showMode_1) << key;
    world.RunFrame(kFrame);
    EXPECT_EQ(world.ActiveSceneIndex(), 0) << key << ": a shop goes back to the menu, one panel";
    // The flag is static and survives the scene change; without this reset the second key would
    // pass on the first one's result.
    Menu::showMode_1 = false;
  }
}

TEST_F(ShopTest, LeavingForTheMenuRestoresTimeAndOpensItsModePanel) {
  Open("Boards");
  // Slowed time, as a round might leave it. Going to the menu must bring back a scale of 1 and a
  // fixed step of 0.02.
  world.SetTimeSettings(0.3f, 0.005f);
  Panel().OpenMenu();
  EXPECT_TRUE(Menu::showMode_1);
  world.RunFrame(kFrame);
  EXPECT_EQ(world.ActiveSceneIndex(), 0);
  EXPECT_FLOAT_EQ(world.time.timeScale, 1);
  EXPECT_FLOAT_EQ(world.time.fixedDeltaTime, 0.02f);
}

TEST_F(ShopTest, PlayGoesStraightToTheGameLeavingTimeAlone) {
  Open("Blades");
  world.SetTimeSettings(0.3f, 0.005f);
  Click("OpenMode_1");
  world.RunFrame(kFrame);
  EXPECT_EQ(world.ActiveSceneIndex(), 1);
  // In contrast to the way to the menu, the slowed values must come through unchanged.
  EXPECT_FLOAT_EQ(world.time.timeScale, 0.3f);
  EXPECT_FLOAT_EQ(world.time.fixedDeltaTime, 0.005f);
  EXPECT_FALSE(Menu::showMode_1);
  EXPECT_FALSE(fake->IsShowing(AdType::kBannerTop));
}

TEST_F(ShopTest, SurvivorsOfTheMenuTravelOnThroughAShop) {
  Open("Menu");
  Object* card = world.CreateObject("MissionCard");
  // The marked object has to outlast two loads, menu to shop and shop to game. The final check
  // compares pointers, so a new object of the same name would not pass.
  card->surviveLoads = true;
  Open("Blades");
  Click("OpenMode_1");
  world.RunFrame(kFrame);
  EXPECT_EQ(world.FindObject("MissionCard"), card);
}

}  // namespace
}  // namespace hm::test
