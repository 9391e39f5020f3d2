/*
 * Checks which career values travel between the static game fields and the preference store, and
 * what is left on disk when a process dies during a save. The table tests fill the store or the
 * statics, call one save or load, and compare snapshots taken before and after. The kill tests
 * fork a child that saves numbered careers to its own database file and reports finished saves
 * through a pipe. The parent then kills it, reopens the file and works out from the numbers which
 * saves survived. Comparing snapshots needs the store and the memory to hold different values
 * first, so the order of the set-up calls matters.
 */
#include "progression/Saves.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/career_fixture.h"
#include "missions/Missions.h"
#include "progression/Game.h"
#include "progression/SaveMoment.h"
#include "progression/SawButton.h"
#include "screens/Menu.h"

namespace hm::test {
namespace {

using Keys = std::set<std::string>;

// Shared set-up for the save and load tests. StoreOlderCareer() fills the disk side,
// SetCareerInMemory() the memory side, and Changed() names what moved from one to the other.
class SavesTest : public CareerTest {
 protected:
  /// Every key of the store, each with a value that differs from both the
  /// start values and the values SetCareerInMemory() gives.
  void StoreOlderCareer() {
    store.SetInt("coins", 11);
    store.SetInt("exp", 1000);
    store.SetInt("lvl", 3);
    store.SetString("blades", "True;True;True;False;");
    store.SetInt("usedBlade", 2);
    store.SetString("boards", "True;True;True;");
    store.SetInt("usedBoard", 1);
    store.SetInt("countMis", 4);
    store.SetString("missionsDone", "True;True;False;True;True;");
    store.SetInt("bestScore", 77);
    store.SetString("firstSaw", "");
    store.SetString("secondSaw", "7");
    store.SetString("hideSaw", "False");
    store.SetString("videoSaw", "False");
    store.SetInt("colorBlood", 1);
    // Counters are numbered by their place in MenuStats(): countMode_1 is fifth and gets 104,
    // countSliceArm is sixth and gets 105. CareerLoadedAtStartReadsEveryStoredValue relies on
    // these numbers.
    int32_t n = 100;
    for (const Saves::Stat& stat : Saves::MenuStats()) store.SetInt(stat.key, n++);
    // Commits the values, because FileValues() looks through a second connection and sees only
    // committed data. A failing ASSERT leaves just this helper; the calling test carries on.
    ASSERT_TRUE(store.Save());
  }

  // Gives the fields values that differ from those in StoreOlderCareer(). A field equal on both
  // sides would be saved without Changed() noticing, so a new field needs two distinct values here
  // and there.
  void SetCareerInMemory() {
    Game::coins = 999;
    Game::exp = 5000;
    Game::lvl = 5;
    Game::blades = {true, false, false, true};
    Game::usedBlade = 3;
    Game::boards = {true, false, true};
    Game::usedBoard = 2;
    Game::countCompleteMissions = 7;
    Game::missionsDone = {true, false, true};
    Game::bestScore = 150;
    Game::firstSaw = "1";
    Game::secondSaw = "5";
    Menu::hideSaw = true;
    SawButton::videoSawEarned = true;
    Game::colorBlood = 0;
    // Eleven counters get 200 to 210, clear of the 100 to 110 that StoreOlderCareer() writes.
    int32_t n = 200;
    for (const Saves::Stat& stat : Saves::MenuStats()) *stat.counter = n++;
  }

  /// Every reported field (and the menu's flag) as name -> value text.
  std::map<std::string, std::string> Career() {
    std::map<std::string, std::string> out;
    nlohmann::json game = GameReport();
    nlohmann::json missions = MissionsReport();
    // dump() turns numbers, lists and texts alike into text, so fields of different types fit one
    // map and compare with a plain inequality.
    for (auto& [name, value] : game.items()) out[name] = value.dump();
    for (auto& [name, value] : missions.items()) out[name] = value.dump();
    out["hideSaw"] = Menu::hideSaw ? "true" : "false";
    return out;
  }

  // Symmetric difference by key: the first loop finds added and altered entries, the second finds
  // removed ones. It works on FileValues() and on Career() because it needs only a map with string
  // keys.
  template <class Map>
  static Keys Changed(const Map& before, const Map& after) {
    Keys keys;
    for (auto& [k, v] : after)
      if (!before.count(k) || before.at(k) != v) keys.insert(k);
    for (auto& [k, v] : before)
      if (!after.count(k)) keys.insert(k);
    return keys;
  }
};

// Five career keys plus the ten counters of GameOverStats(). countSawUse is left out on purpose:
// it has its own save, SaveSawUse.
const Keys kGameOverKeys{"coins",          "exp",           "lvl",           "bestScore",     "videoSaw",
                         "countAllAnnihilation", "countSaveLive", "countSliceHead",
                         "countSliceHeadOfBlade_1", "countMode_1", "countSliceArm",
                         "countBlueSlice", "countSaveLifeGhost", "countOutlastWave",
                         "countSliceHeadOfBlade_3"};

// Compares whole key sets, so a save that writes one key too many fails just like one that forgets
// a key.
TEST_F(SavesTest, EachSaveCommitsExactlyItsKeys) {
  struct Case {
    const char* name;
    std::function<void()> save;
    Keys keys;
  };
  const Case cases[] = {
      {"SaveCoins", Saves::SaveCoins, {"coins"}},
      {"SaveExp", Saves::SaveExp, {"exp"}},
      {"SaveLvl", Saves::SaveLvl, {"lvl"}},
      {"SaveBlades", Saves::SaveBlades, {"blades", "usedBlade"}},
      {"SaveBoards", Saves::SaveBoards, {"boards", "usedBoard"}},
      {"SaveCompleteMissions", Saves::SaveCompleteMissions, {"countMis"}},
      {"SaveSaw", Saves::SaveSaw, {"firstSaw", "secondSaw"}},
      {"SaveUseSaw", Saves::SaveUseSaw, {"hideSaw"}},
      {"SaveVideoSaw", Saves::SaveVideoSaw, {"videoSaw"}},
      {"SaveColorBlood", Saves::SaveColorBlood, {"colorBlood"}},
      {"SaveStat", [] { Saves::SaveStat("countSliceArm", Missions::countSliceArm); }, {"countSliceArm"}},
      {"SaveSawUse", Saves::SaveSawUse, {"countSawUse"}},
      {"SaveGameOver", Saves::SaveGameOver, kGameOverKeys},
      {"SaveBladePurchase", Saves::SaveBladePurchase, {"coins", "blades", "usedBlade"}},
      {"SaveBoardPurchase", Saves::SaveBoardPurchase, {"coins", "boards", "usedBoard"}},
      {"SaveMissionReward", [] { Saves::SaveMissionReward(); }, {"countMis", "missionsDone", "coins"}},
      {"SaveMissionReward with its counter",
       [] { Saves::SaveMissionReward("countSliceHead", &Missions::countSliceHead); },
       {"countMis", "missionsDone", "coins", "countSliceHead"}},
  };
  for (const Case& c : cases) {
    // Has to run again for each case: the case before has already written memory values, and
    // saving the same coins twice would show no change.
    StoreOlderCareer();
    SetCareerInMemory();
    auto before = FileValues();
    c.save();
    // Read through another connection: only committed values show.
    EXPECT_EQ(Changed(before, FileValues()), c.keys) << c.name;
  }
}

// Pins the two counter lists entry by entry. The menu list has one more than the game-over list,
// countSawUse after countSliceArm, and other tests derive expected numbers from these positions.
TEST_F(SavesTest, StoredCounterOrders) {
  std::vector<std::string> gameOver;
  for (const Saves::Stat& stat : Saves::GameOverStats()) gameOver.push_back(stat.key);
  EXPECT_EQ(gameOver, (std::vector<std::string>{"countAllAnnihilation", "countSaveLive", "countSliceHead",
                                                "countSliceHeadOfBlade_1", "countMode_1", "countSliceArm",
                                                "countBlueSlice", "countSaveLifeGhost", "countOutlastWave",
                                                "countSliceHeadOfBlade_3"}));
  std::vector<std::string> menu;
  for (const Saves::Stat& stat : Saves::MenuStats()) menu.push_back(stat.key);
  EXPECT_EQ(menu, (std::vector<std::string>{"countAllAnnihilation", "countSaveLive", "countSliceHead",
                                            "countSliceHeadOfBlade_1", "countMode_1", "countSliceArm",
                                            "countSawUse", "countBlueSlice", "countSaveLifeGhost",
                                            "countOutlastWave", "countSliceHeadOfBlade_3"}));
  // Each key holds the counter of the same name.
  for (const Saves::Stat& stat : Saves::MenuStats()) {
    *stat.counter = 4242;
    // The counter is set back to 0 afterwards, so a key wired to another key's counter cannot pass
    // on a 4242 left over from an earlier turn.
    EXPECT_EQ(MissionsReport()[stat.key], 4242) << stat.key;
    *stat.counter = 0;
  }
}

TEST_F(SavesTest, CareerLoadedAtStartReadsEveryStoredValue) {
  StoreOlderCareer();
  // Puts the statics back to their start values, so that whatever differs after LoadCareer() must
  // have come from the store.
  World::ResetStatics();
  auto before = Career();
  Saves::LoadCareer();
  // These are report names, not store keys: the store's countMis appears here as
  // countCompleteMissions.
  Keys every{"coins", "exp", "lvl", "blades", "usedBlade", "boards", "usedBoard", "countCompleteMissions",
             "firstSaw", "secondSaw", "hideSaw", "colorBlood"};
  for (const Saves::Stat& stat : Saves::MenuStats()) every.insert(stat.key);
  EXPECT_EQ(Changed(before, Career()), every);
  // So a game over straight after, with no menu before it, keeps the counters.
  ++Missions::countMode_1;
  // Writes the counters from memory over those in the file. countSliceArm was loaded as 105 and
  // stays so; countMode_1 was loaded as 104 and raised once, giving 105. Without the load, start
  // values would replace both.
  Saves::SaveGameOver();
  auto file = FileValues();
  EXPECT_EQ(file["countSliceArm"], "i:105");
  EXPECT_EQ(file["countMode_1"], "i:105");
}

// Each screen reads its own subset of the career, and the exact set is compared, so a load that
// touches an extra field fails. That matters because a needless load would overwrite unsaved
// progress in memory.
TEST_F(SavesTest, EachLoadMomentReadsExactlyItsFields) {
  struct Case {
    const char* name;
    std::function<void()> load;
    Keys fields;
  };
  Keys menuFields{"coins", "blades", "usedBlade", "boards", "usedBoard", "exp", "lvl", "countCompleteMissions"};
  for (const Saves::Stat& stat : Saves::MenuStats()) menuFields.insert(stat.key);
  const Case cases[] = {
      {"menu", Saves::LoadForMenu, menuFields},
      {"hud", Saves::LoadForHud,
       {"coins", "blades", "usedBlade", "boards", "usedBoard", "firstSaw", "secondSaw", "hideSaw", "colorBlood"}},
      {"blade shop", Saves::LoadForBladeShop, {"blades", "usedBlade", "exp", "coins"}},
      {"board shop", Saves::LoadForBoardShop, {"boards", "usedBoard", "coins", "exp"}},
      {"missions", Saves::LoadCompleteMissions, {"countCompleteMissions"}},
      {"blood pool", Saves::LoadColorBlood, {"colorBlood"}},
  };
  StoreOlderCareer();
  for (const Case& c : cases) {
    // Without the reset, fields loaded by the case before would already equal the stored values
    // and would not show as changed.
    World::ResetStatics();
    auto before = Career();
    c.load();
    EXPECT_EQ(Changed(before, Career()), c.fields) << c.name;
  }
  // The loop proved only that the fields changed; these checks prove the values. The stock is the
  // two texts joined and read as a number: an empty text and "7" give 7.
  World::ResetStatics();
  Saves::LoadForHud();
  EXPECT_EQ(Game::usedBlade, 2);
  EXPECT_EQ(Game::usedBoard, 1);
  EXPECT_EQ(Game::SawStock(), 7);
  EXPECT_FALSE(Menu::hideSaw);
  EXPECT_EQ(Game::colorBlood, 1);
}

// A missing key must leave its field alone instead of setting it to zero or empty. That is how a
// first launch keeps level 1, a stock of 10 and the hidden saw.
TEST_F(SavesTest, NoKeysLeaveTheStartValues) {
  auto before = Career();
  Saves::LoadForMenu();
  Saves::LoadForHud();
  Saves::LoadExp();
  Saves::LoadLvl();
  EXPECT_EQ(Career(), before);
  EXPECT_EQ(Game::coins, 0);
  EXPECT_EQ(Game::lvl, 1);
  EXPECT_EQ(Game::SawStock(), 10);
  EXPECT_TRUE(Menu::hideSaw);
}

// FileValues() marks a text with "t:" and an integer with "i:". The list ends with a separator
// after the last flag too.
TEST_F(SavesTest, OwnedFlagsAreStoredAsBooleanTexts) {
  Saves::SaveBlades();
  Saves::SaveBoards();
  auto file = FileValues();
  EXPECT_EQ(file["blades"], "t:True;False;False;False;");
  EXPECT_EQ(file["usedBlade"], "i:0");
  EXPECT_EQ(file["boards"], "t:True;False;False;");
  EXPECT_EQ(file["usedBoard"], "i:0");
  Game::blades = {true, true, false, true};
  Game::usedBlade = 3;
  Saves::SaveBlades();
  EXPECT_EQ(FileValues()["blades"], "t:True;True;False;True;");
  EXPECT_EQ(FileValues()["usedBlade"], "i:3");
}

// Loading lays the stored pieces over the flags already in memory, from the front. Flags beyond
// the end of a short list keep their old value, and surplus pieces are dropped.
TEST_F(SavesTest, OwnedFlagsListsLoad) {
  using Flags = std::array<bool, 4>;
  struct Case {
    const char* name;
    std::optional<std::string> list;
    std::optional<int32_t> used;
    Flags blades;
    int32_t usedBlade;
  };
  // Every case starts from blades {T, F, T, F} with blade 2 selected.
  const Flags start{true, false, true, false};
  // In the mixed-case row the empty piece is skipped, leaving false, true, true for the first
  // three blades while the fourth keeps its false. A piece such as "yes" or "1" counts as not
  // owned. A selection that is missing, out of range or not owned becomes 0. An empty text stops
  // the load before the selection, whereas ";;;" is not empty, so there the selection is read
  // although no flag changes.
  const Case cases[] = {
      {"two entries", "True;True;", 1, {true, true, true, false}, 1},
      {"absent", std::nullopt, 3, start, 2},
      {"empty: selection not read either", "", 0, start, 2},
      {"any case, spaces, empty pieces", " false ;;TRUE;tRuE;", 2, {false, true, true, false}, 2},
      {"no final separator", "True;False;False;True", 3, {true, false, false, true}, 3},
      {"only separators", ";;;", 0, start, 0},
      {"longer than the array", "True;True;True;True;False;True;", 1, {true, true, true, true}, 1},
      {"piece that is no boolean", "True;yes;False;1;", 0, {true, false, false, false}, 0},
      {"selection outside", "True;True;True;True;", 4, {true, true, true, true}, 0},
      {"selection negative", "True;True;True;True;", -1, {true, true, true, true}, 0},
      {"selection not owned", "True;True;False;True;", 2, {true, true, false, true}, 0},
      {"selection missing", "True;True;False;True;", std::nullopt, {true, true, false, true}, 0},
  };
  for (const Case& c : cases) {
    // Clears the keys of the case before, since a null entry in the table stands for a key that is
    // not in the store.
    store.DeleteAll();
    if (c.list) store.SetString("blades", *c.list);
    if (c.used) store.SetInt("usedBlade", *c.used);
    Game::blades = start;
    Game::usedBlade = 2;
    Saves::LoadBlades();
    EXPECT_EQ(Game::blades, c.blades) << c.name;
    EXPECT_EQ(Game::usedBlade, c.usedBlade) << c.name;
  }
  // A list stored as an integer reads as the empty text.
  store.DeleteAll();
  // Behaves like the empty row in the table: the flags stay and the stored selection 3 is not
  // taken over.
  store.SetInt("blades", 5);
  store.SetInt("usedBlade", 3);
  Game::blades = start;
  Game::usedBlade = 2;
  Saves::LoadBlades();
  EXPECT_EQ(Game::blades, start);
  EXPECT_EQ(Game::usedBlade, 2);
}

// Five entries fill the three boards and the rest is ignored; selection 3 is one past the last
// index, so it becomes 0. The second load depends on the first: the short list sets boards 0 and
// 1, board 2 is still owned from before, and so selection 2 is accepted.
TEST_F(SavesTest, BoardsLoadLikeBlades) {
  store.SetString("boards", "True;True;True;True;True;");
  store.SetInt("usedBoard", 3);
  Saves::LoadBoards();
  EXPECT_EQ(Game::boards, (std::array<bool, 3>{true, true, true}));
  EXPECT_EQ(Game::usedBoard, 0);
  store.SetString("boards", "True;False;");
  store.SetInt("usedBoard", 2);
  Saves::LoadBoards();
  EXPECT_EQ(Game::boards, (std::array<bool, 3>{true, false, true}));
  EXPECT_EQ(Game::usedBoard, 2);
}

// Letter case and surrounding blanks are ignored. An absent key or any other text, even "True;"
// with its separator, keeps the flag as it was. For the valid texts the flag starts at the
// opposite value, so a load that did nothing would fail.
TEST_F(SavesTest, HideSawTexts) {
  struct Case {
    std::optional<std::string> stored;
    bool before;
    bool after;
  };
  const Case cases[] = {
      {"false", true, false}, {"False", true, false}, {" FALSE\t", true, false}, {"True", false, true},
      {"tRUE", false, true},  {std::nullopt, true, true}, {"nope", true, true},   {"", false, false},
      {"True;", false, false},
  };
  for (const Case& c : cases) {
    store.DeleteAll();
    if (c.stored) store.SetString("hideSaw", *c.stored);
    Menu::hideSaw = c.before;
    Saves::LoadUseSaw();
    EXPECT_EQ(Menu::hideSaw, c.after) << (c.stored ? '"' + *c.stored + '"' : "absent");
  }
  Menu::hideSaw = false;
  Saves::SaveUseSaw();
  EXPECT_EQ(FileValues()["hideSaw"], "t:False");
  Menu::hideSaw = true;
  Saves::SaveUseSaw();
  EXPECT_EQ(FileValues()["hideSaw"], "t:True");
}

// The stock is kept as two texts, the leading digit and the rest. One step down from 10 therefore
// stores an empty first text and "9".
TEST_F(SavesTest, SawStockTexts) {
  Game::StepSaw(false);
  Saves::SaveSaw();
  auto file = FileValues();
  EXPECT_EQ(file["firstSaw"], "t:");
  EXPECT_EQ(file["secondSaw"], "t:9");

  struct Case {
    const char* name;
    std::optional<std::string> first;
    std::optional<std::string> second;
    std::string loadedFirst;
    std::string loadedSecond;
    int32_t stock;
  };
  // secondSaw decides whether anything is read: without it a stored "4" is ignored and the stock
  // stays at 10. Texts that form no number, or one too big for 32 bits, are still loaded as they
  // are, and only SawStock() turns them into 0.
  const Case cases[] = {
      {"both", "1", "23", "1", "23", 123},
      {"second only", std::nullopt, "7", "", "7", 7},
      {"first only: neither read", "4", std::nullopt, "1", "0", 10},
      {"not a number", "a", "b", "a", "b", 0},
      {"too large", "9", "999999999999", "9", "999999999999", 0},
  };
  for (const Case& c : cases) {
    store.DeleteAll();
    if (c.first) store.SetString("firstSaw", *c.first);
    if (c.second) store.SetString("secondSaw", *c.second);
    World::ResetStatics();
    Saves::LoadSaw();
    EXPECT_EQ(Game::firstSaw, c.loadedFirst) << c.name;
    EXPECT_EQ(Game::secondSaw, c.loadedSecond) << c.name;
    EXPECT_EQ(Game::SawStock(), c.stock) << c.name;
  }
}

// Only 0 and 1 are accepted. Memory starts at 1, so a rejected value shows up as a change to 0,
// while an absent key leaves the 1 in place.
TEST_F(SavesTest, BloodColourOutsideItsArrayLoadsAsZero) {
  struct Case {
    std::optional<int32_t> stored;
    int32_t loaded;
  };
  for (Case c : {Case{1, 1}, Case{0, 0}, Case{2, 0}, Case{-1, 0}, Case{INT_MAX, 0}, Case{std::nullopt, 1}}) {
    store.DeleteAll();
    if (c.stored) store.SetInt("colorBlood", *c.stored);
    Game::colorBlood = 1;
    Saves::LoadColorBlood();
    EXPECT_EQ(Game::colorBlood, c.loaded) << (c.stored ? std::to_string(*c.stored) : "absent");
  }
}

TEST_F(SavesTest, ABestScoreBelowZeroReadsAsZero) {
  for (const auto& [stored, loaded] : {std::pair{-5, 0}, {INT_MIN, 0}, {0, 0}, {120, 120}}) {
    store.SetInt("bestScore", stored);
    // 33 is none of the expected results, so a load that did nothing cannot pass.
    Game::bestScore = 33;
    Saves::LoadBestScore();
    EXPECT_EQ(Game::bestScore, loaded) << stored;
  }
}

// An overlong text must leave the field as it was and produce a single log line that names the key
// without quoting the text.
TEST_F(SavesTest, AStoredTextTooLongForItsKindIsRefusedInOneShortLine) {
  // Five characters plus 10 MiB of blanks, so the text starts like a normal list and only its
  // length is unusual.
  const std::string huge = "True;" + std::string(10 << 20, ' ');
  struct Case {
    const char* key;
    std::function<void()> load;
    std::function<bool()> unchanged;
  };
  const Case cases[] = {
      {"tipsShown", Saves::LoadTips, [] { return !Game::tipsShown[0]; }},
      {"blades", Saves::LoadBlades, [] { return !Game::blades[1]; }},
      {"missionsDone", [] { EXPECT_FALSE(Saves::LoadMissionsDone()); }, [] { return Game::missionsDone.empty(); }},
      {"secondSaw", Saves::LoadSaw, [] { return Game::secondSaw == "3"; }},
      {"hideSaw", Saves::LoadUseSaw, [] { return SawButton::hideSaw; }},
  };
  for (const Case& c : cases) {
    // Sets all fields to known values first, because the unchanged() checks look at memory and not
    // at the store.
    store.DeleteAll();
    Game::tipsShown = {};
    Game::blades = {true, false, false, false};
    Game::missionsDone.clear();
    Game::firstSaw = "";
    Game::secondSaw = "3";
    SawButton::hideSaw = true;
    store.SetString(c.key, std::string(c.key) == "hideSaw" ? "False" + huge : huge);
    testing::internal::CaptureStderr();
    c.load();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(c.unchanged()) << c.key;
    // The excerpt is cut to 300 characters so that a failure which did log the whole text would
    // not flood the test output.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.key << ": " << log.substr(0, 300);
    EXPECT_LT(log.size(), 200u) << c.key;
    EXPECT_NE(log.find(c.key), std::string::npos) << c.key << ": " << log.substr(0, 300);
  }
}

// LoadStat() writes through the reference only when the key exists: 9 survives the first call, and
// the stored 31 replaces the 0 in the last one.
TEST_F(SavesTest, StatsLoadOnlyWhenPresent) {
  int32_t value = 9;
  Saves::LoadStat("countSliceArm", value);
  EXPECT_EQ(value, 9);
  value = 31;
  Saves::SaveStat("countSliceArm", value);
  EXPECT_EQ(FileValues()["countSliceArm"], "i:31");
  int32_t loaded = 0;
  Saves::LoadStat("countSliceArm", loaded);
  EXPECT_EQ(loaded, 31);
}

// Deleting clears the file but not the statics. The next save brings back just its own key: coins
// returns with 321, while exp, saved earlier too, stays away until something saves it.
TEST_F(SavesTest, DeletedKeysComeBackFromMemoryAtTheNextSave) {
  Game::coins = 321;
  Saves::SaveCoins();
  Saves::SaveExp();
  store.DeleteAll();
  EXPECT_TRUE(FileValues().empty());
  EXPECT_EQ(Game::coins, 321);
  Saves::SaveCoins();
  EXPECT_EQ(FileValues(), (std::map<std::string, std::string>{{"coins", "i:321"}}));
}

// Saw uses are committed as they happen, the other counters only at game over. Returning to the
// menu reloads them, so countSliceHead falls from 8 back to the saved 3 while countSawUse keeps
// its 2.
TEST_F(SavesTest, LeavingBeforeGameOverKeepsOnlySawUses) {
  Missions::countSliceHead = 3;
  Missions::countSawUse = 1;
  Saves::SaveGameOver();
  Saves::SaveSawUse();
  // A game left through the menu: counters raised, no game-over save.
  Missions::countSliceHead = 8;
  Missions::countSawUse = 2;
  Saves::SaveSawUse();
  Saves::LoadForMenu();
  EXPECT_EQ(Missions::countSliceHead, 3);
  EXPECT_EQ(Missions::countSawUse, 2);
}

// --- a store killed in the middle of a save

// One flush of the child's career save and the keys it commits together.
struct Unit {
  // The first key identifies the unit in RoundOf() and in failure messages.
  std::vector<std::string> keys;
  std::function<void()> save;
};

// The end-of-game save followed by the blade, saw and mission saves, one
// flush each, in the game's order.
std::vector<Unit> WriteOrder() {
  std::vector<Unit> order{{{"coins"}, Saves::SaveCoins}, {{"exp"}, Saves::SaveExp}, {{"lvl"}, Saves::SaveLvl}};
  // The lambdas copy the stat because they run long after this loop has ended. With three units
  // before the ten counters and three after, the order has 16 units.
  for (const Saves::Stat& stat : Saves::GameOverStats())
    order.push_back({{stat.key}, [stat] { Saves::SaveStat(stat.key, *stat.counter); }});
  order.push_back({{"blades", "usedBlade"}, Saves::SaveBlades});
  order.push_back({{"firstSaw", "secondSaw"}, Saves::SaveSaw});
  order.push_back({{"countMis"}, Saves::SaveCompleteMissions});
  return order;
}

// Round r of the child's career: every stored integer encodes r, and the keys
// flushed together encode it consistently, so a torn commit would show.
void SetRound(int32_t r) {
  Game::coins = 1'000'000 + r;
  Game::exp = 2'000'000 + r;
  Game::lvl = 3'000'000 + r;
  int32_t base = 4'000'000;
  for (const Saves::Stat& stat : Saves::GameOverStats()) {
    *stat.counter = base + r;
    base += 1'000'000;
  }
  // Blade r % 4 is the one selected, and the only one owned beside blade 0.
  for (size_t i = 0; i < 4; ++i) Game::blades[i] = i == 0 || i == static_cast<size_t>(r % 4);
  Game::usedBlade = r % 4;
  // Leading digit r % 9 + 1, the rest r: a mix of two rounds fails the check.
  std::string stock = std::to_string(r % 9 + 1) + std::to_string(1000 + r).substr(1);
  // For r = 12 the leading digit is 12 % 9 + 1 = 4 and the rest is "012", so the stock text is
  // "4012", split into "4" and "012".
  Game::firstSaw = stock.substr(0, 1);
  Game::secondSaw = stock.substr(1);
  Game::countCompleteMissions = 20'000'000 + r;
}

/// The round a unit holds in the reopened store, or -1 when it is torn.
/// The blade list only knows the round modulo 4.
int32_t RoundOf(const PrefStore& s, const Unit& unit) {
  const std::string& key = unit.keys[0];
  if (key == "blades") {
    // Rebuilds the list that belongs to the stored selection. Round 6 selects blade 2 and must
    // have "True;False;True;False;"; any other list means the two keys come from different rounds.
    int32_t used = s.GetInt("usedBlade", -1);
    std::string expected = "True;";
    for (int i = 1; i < 4; ++i) expected += i == used ? "True;" : "False;";
    return s.GetString("blades") == expected ? used : -1;
  }
  if (key == "firstSaw") {
    std::string rest = s.GetString("secondSaw");
    // Checked before std::stoi, which throws when the text holds no number.
    if (rest.size() != 3) return -1;
    int32_t r = std::stoi(rest);
    return s.GetString("firstSaw") == std::to_string(r % 9 + 1) ? r : -1;
  }
  int32_t v = s.GetInt(key, -1);
  // 4'000'012 gives round 12. A missing key yields the default -1 and is passed on as torn.
  return v < 0 ? -1 : v % 1'000'000;
}

/// A child process that keeps saving into its own store at `path` and reports each save it
/// has committed through a pipe, until the parent kills it in the middle of the next one.
class SavingChild {
 public:
  using Report = std::function<void(int32_t)>;

  /// Forks; the child opens the store, runs `saves` and exits with 3 should that ever return.
  /// False when the pipe or the fork failed.
  bool Start(const std::string& path, const std::function<void(const Report&)>& saves) {
    int ends[2];
    if (pipe(ends) != 0) return false;
    // From here on two processes run this code. The child's branch ends in _exit, so it never
    // returns into the test runner and runs none of the parent's destructors or exit handlers.
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      close(ends[0]);
      // An SQLite connection must not be carried across a fork, so the child opens one of its own
      // and makes it the target of the Saves calls.
      PrefStore own;
      own.Open(path);
      SetPrefs(&own);
      // The callers report after the save has returned, so a number in the pipe stands for a
      // finished commit. The opposite does not hold: the kill can fall between the commit and its
      // report.
      saves([out = ends[1]](int32_t value) {
        if (write(out, &value, sizeof value) != sizeof value) _exit(2);
      });
      _exit(3);
    }
    // The parent must give up its copy of the write end. Otherwise read() in Next() would wait
    // forever after the child's death instead of seeing the end of the pipe.
    close(ends[1]);
    reports_ = ends[0];
    return true;
  }
  /// The next report, also those still in the pipe after the kill; false once there are none.
  bool Next(int32_t& value) { return read(reports_, &value, sizeof value) == sizeof value; }
  /// Kills the child and waits for it; its wait status, or -1 when it could not be waited for.
  int Kill() {
    // SIGKILL cannot be caught, so the child gets no chance to finish a write or close its
    // database.
    kill(pid_, SIGKILL);
    int status = 0;
    const bool waited = waitpid(pid_, &status, 0) == pid_;
    // Marks the child as gone, so the destructor does not signal a process number that the system
    // may have given to another process.
    pid_ = -1;
    return waited ? status : -1;
  }
  /// A child a failed expectation left running is killed too.
  ~SavingChild() {
    if (pid_ > 0) Kill();
    if (reports_ >= 0) close(reports_);
  }

 private:
  pid_t pid_ = -1;
  int reports_ = -1;
};

// Each unit is a commit of its own here, so a kill may leave two rounds side by side, but only in
// save order and without splitting a unit.
TEST_F(SavesTest, KilledMidSaveKeepsEveryCompletedCommit) {
  const std::vector<Unit> order = WriteOrder();
  const int units = static_cast<int>(order.size());
  std::string killPath = (dir / "killed.sqlite").string();
  SavingChild child;
  ASSERT_TRUE(child.Start(killPath, [&](const SavingChild::Report& report) {
    // Round 0 is the career saved first; then later careers, until killed.
    for (int32_t r = 0; r < 900; ++r) {
      SetRound(r);
      for (const Unit& unit : order) {
        unit.save();
        report(r);
      }
    }
  }));
  // Kill as soon as round 0 and part of round 1 are reported committed: the
  // child is then in the middle of the next save of round 1.
  const int reported = units + units / 2;
  int committed = 0;
  // Counts reports without using their values. The loop also ends when the pipe closes early,
  // which the check on committed then catches.
  for (int32_t round = 0; committed < reported && child.Next(round);) ++committed;
  const int status = child.Kill();
  ASSERT_EQ(committed, reported);
  // Tells the kill apart from a child that failed or ran out of rounds, whose store would say
  // nothing about interrupted saves.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own, status " << status;

  PrefStore reopened;
  ASSERT_TRUE(reopened.Open(killPath));
  std::vector<int32_t> rounds;
  for (const Unit& unit : order) {
    int32_t r = RoundOf(reopened, unit);
    ASSERT_GE(r, 0) << unit.keys[0] << " is torn or missing";
    rounds.push_back(r);
  }
  // What survives is some round's first saves laid over the complete round
  // before: newer units first, then older ones.
  int32_t newest = rounds[0];
  int32_t last = rounds.back();
  ASSERT_TRUE(newest == last || newest == last + 1) << newest << " over " << last;
  int prefix = 0;
  for (int i = 0; i < units; ++i) {
    const std::string& key = order[static_cast<size_t>(i)].keys[0];
    int32_t r = rounds[static_cast<size_t>(i)];
    // The blade unit knows its round only modulo 4. The two candidates are equal or neighbours, so
    // the remainder settles it: with rounds 5 and 4, a 1 means round 5 and a 0 means round 4.
    if (key == "blades") r = r == newest % 4 ? newest : r == last % 4 ? last : -1;
    ASSERT_TRUE(r == newest || r == last) << key << " holds round " << r;
    // The prefix grows only while the newest units follow one another from the start. After the
    // first older unit it stops, and a newer unit behind that one fails the next check.
    if (r == newest && prefix == i) ++prefix;
    EXPECT_EQ(r, i < prefix ? newest : last) << key << " is newer than a unit saved before it";
  }
  // No save that had completed before the kill was lost.
  int survived = newest == last ? (last + 1) * units : (last + 1) * units + prefix;
  EXPECT_GE(survived, reported);
}

// --- a save moment (several writes) killed half-way

struct Moment {
  const char* name;
  /// The moment's writes one by one, in the game's order.
  std::vector<std::function<void()>> writes;
};

// Splits the combined saves into single writes so that the child can stop between two of them,
// which a call such as SaveGameOver() does not allow.
std::vector<Moment> Moments() {
  Moment gameOver{"game over", {Saves::SaveCoins, Saves::SaveExp, Saves::SaveLvl}};
  for (const Saves::Stat& stat : Saves::GameOverStats())
    gameOver.writes.push_back([stat] { Saves::SaveStat(stat.key, *stat.counter); });
  return {
      gameOver,
      {"blade purchase", {Saves::SaveCoins, Saves::SaveBlades}},
      {"board purchase", {Saves::SaveCoins, Saves::SaveBoards}},
      {"mission reward",
       {Saves::SaveCompleteMissions, Saves::SaveCoins, [] { Saves::SaveStat("countSliceArm", Missions::countSliceArm); }}},
      {"saw used for a saw mission", {Saves::SaveSaw, Saves::SaveSawUse}},
  };
}

// Here the writes run inside a SaveMoment, and the expectation is stricter than for separate
// saves: a kill before the moment ends must leave the file exactly as it was.
TEST_F(SavesTest, MomentKilledBetweenItsWritesLeavesNoneOfIt) {
  StoreOlderCareer();
  const auto stored = FileValues();
  // The child writes through a connection of its own, opened after the fork.
  store.OpenInMemory();
  for (const Moment& moment : Moments()) {
    // Stops after the first write up to the one before the last, so something has been written and
    // something is still to come. A moment of two writes gives one case.
    for (size_t written = 1; written < moment.writes.size(); ++written) {
      SCOPED_TRACE(std::string(moment.name) + ", killed after write " + std::to_string(written));
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        PrefStore own;
        own.Open(path);
        SetPrefs(&own);
        SetCareerInMemory();
        // Stays open until its scope ends, which the kill below prevents. Its destructor does not
        // run, so the writes made so far must not reach the file.
        SaveMoment saving;
        for (size_t i = 0; i < written; ++i) moment.writes[i]();
        kill(getpid(), SIGKILL);
        // Reached only if the signal could not be sent; the parent then sees a normal exit and
        // fails.
        _exit(1);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
      // The memory values differ from the stored ones, so even one write that got through would
      // show up here.
      EXPECT_EQ(Changed(stored, FileValues()), Keys{});
    }
  }
}

// Kills at unplanned times to reach points inside a commit. SaveGameOver() must be all or nothing,
// so every key that is read back has to name the same game.
TEST_F(SavesTest, GameOverKilledAtRandomHoldsOneWholeGame) {
  const unsigned seed = std::random_device{}();
  // Prints the seed with a failure, so the same random choices can be drawn again.
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::string killPath = (dir / "killed.sqlite").string();
  // The six children share one file, and each starts again at game 0. Waiting for at least one
  // report makes sure the file holds this child's game and not one left by its predecessor.
  for (int round = 0; round < 6; ++round) {
    SavingChild child;
    ASSERT_TRUE(child.Start(killPath, [](const SavingChild::Report& report) {
      for (int32_t r = 0; r < 100000; ++r) {
        SetRound(r);
        Saves::SaveGameOver();
        report(r);
      }
    }));
    const int wanted = std::uniform_int_distribution<int>(1, 3)(rng);
    int32_t reported = -1;
    for (int n = 0; n < wanted; ++n) ASSERT_TRUE(child.Next(reported));
    // Kill somewhere in the games after that one.
    usleep(std::uniform_int_distribution<unsigned>(0, 3000)(rng));
    const int status = child.Kill();
    // Reads what the child reported between the last wait and the kill, so that reported is the
    // last game known to be committed.
    for (int32_t r; child.Next(r);) reported = r;
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;

    PrefStore reopened;
    ASSERT_TRUE(reopened.Open(killPath));
    int32_t game = reopened.GetInt("coins", -1) % 1'000'000;
    // One game further is allowed, because the child can die after the commit but before it writes
    // the report.
    EXPECT_TRUE(game == reported || game == reported + 1) << "holds game " << game << ", last reported " << reported;
    for (const char* key : {"exp", "lvl"}) EXPECT_EQ(reopened.GetInt(key, -1) % 1'000'000, game) << key;
    for (const Saves::Stat& stat : Saves::GameOverStats())
      EXPECT_EQ(reopened.GetInt(stat.key, -1) % 1'000'000, game) << stat.key << " is from another game";
  }
}

// The return value tells whether a usable list was found. Without the key the memory keeps its
// {true}; with it the list is replaced as a whole, even by an empty one.
TEST_F(SavesTest, TheDoneMissionsReadBackFromTheirListAndAnOlderStoreHasNone) {
  struct Case {
    const char* name;
    const char* stored;  ///< null: no key, as a store from before the list
    bool found;
    std::vector<bool> done;
  };
  // In the third row the empty piece is skipped and "banana" counts as not done, so four pieces
  // give three entries: true, false, true.
  const Case cases[] = {
      {"no key", nullptr, false, {true}},
      {"written by the game", "False;True;False;", true, {false, true, false}},
      {"a piece that is no boolean is not done", "True;;banana;True", true, {true, false, true}},
      {"empty", "", true, {}},
  };
  for (const Case& c : cases) {
    store.DeleteAll();
    if (c.stored) store.SetString("missionsDone", c.stored);
    Game::missionsDone = {true};
    // Captured and thrown away, so that messages about odd pieces do not clutter the test output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Saves::LoadMissionsDone(), c.found) << c.name;
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Game::missionsDone, c.done) << c.name;
  }
  Game::missionsDone = {false, false, true};
  Saves::SaveMissionsDone();
  EXPECT_EQ(store.GetString("missionsDone"), "False;False;True;");
}

}  // namespace
}  // namespace hm::test
