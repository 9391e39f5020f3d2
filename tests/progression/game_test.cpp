/*
 * Exercises the level curve, the reward counters and the saw stock of Game, and the reports built
 * from its statics. Most state lives in static members, so a test sets exp, lvl or the two saw
 * texts first, calls one method and then reads the same statics back. CalculateLvl() derives
 * level, progress and next requirement from exp alone, while the level held beforehand decides
 * whether newLevel is raised. The activation tests additionally go through the preference store or
 * a direct Start().
 */
#include "progression/Game.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "support/career_fixture.h"
#include "progression/Saves.h"

namespace hm::test {
namespace {

using GameTest = CareerTest;

// One total of experience and what CalculateLvl() must make of it. For 717 the first 188 are spent
// on level 1, which leaves 529 of the 530 that level 2 asks for.
struct CurveCase {
  int32_t exp;
  int32_t lvl;
  // Experience gathered since the current level began; for a negative total it is that total
  // unchanged.
  int32_t expLocal;
  // The whole requirement of the current level, not what remains of it: 187 still gives 188. On
  // level 9 it is INT_MAX.
  int32_t leftExp;
};

// Level 9 is reached at 188 + 530 + 1835 + 8125 + 48302 + 408686 + 5277699 +
// 113106704 = 118852069; the double power would make the last term 113106703.
constexpr int32_t kLevel9At = 118852069;

TEST_F(GameTest, LevelCurveBoundaries) {
  const CurveCase cases[] = {
      {0, 1, 0, 188},
      {187, 1, 187, 188},
      {188, 2, 0, 530},
      {717, 2, 529, 530},
      {718, 3, 0, 1835},
      {2553, 4, 0, 8125},
      {kLevel9At - 1, 8, 113106703, 113106704},
      {kLevel9At, 9, 0, INT_MAX},
      {INT_MAX, 9, INT_MAX - kLevel9At, INT_MAX},
      {-5, 1, -5, 188},
      {INT_MIN, 1, INT_MIN, 188},
  };
  for (const CurveCase& c : cases) {
    Game::exp = c.exp;
    // Starting from level 1 each time shows that the level is worked out from exp and not carried
    // over from the previous case.
    Game::lvl = 1;
    Game::CalculateLvl();
    EXPECT_EQ(Game::lvl, c.lvl) << "exp " << c.exp;
    EXPECT_EQ(Game::expLocal, c.expLocal) << "exp " << c.exp;
    EXPECT_EQ(Game::leftExp, c.leftExp) << "exp " << c.exp;
  }
}

TEST_F(GameTest, RequirementsUseTheFloatPower) {
  const int32_t requirements[] = {188, 530, 1835, 8125, 48302, 408686, 5277699, 113106704, INT_MAX, INT_MAX};
  // Each entry must lead to the one after it, so the final pair checks that INT_MAX stays INT_MAX
  // instead of overflowing.
  for (size_t i = 0; i + 1 < std::size(requirements); ++i)
    EXPECT_EQ(Game::NextRequirement(requirements[i]), requirements[i + 1]) << "after " << requirements[i];
  // The eighth requirement is where the double power goes one lower.
  EXPECT_EQ(static_cast<int32_t>(std::pow(5277699.0, static_cast<double>(Game::kRequirementPower))), 113106703);
}

TEST_F(GameTest, NewLevelOnlyWhenTheLevelRises) {
  struct Case {
    int32_t lvlBefore;
    int32_t exp;
    bool newLevel;
  };
  // 800 is 718 + 82 and so means level 3. Coming from 2 that is a rise, from 3 no change and from
  // 5 a drop, and only the rise sets the flag.
  const Case cases[] = {{1, 187, false}, {1, 188, true}, {2, 800, true}, {3, 800, false}, {5, 800, false}};
  for (const Case& c : cases) {
    Game::newLevel = false;
    Game::lvl = c.lvlBefore;
    Game::exp = c.exp;
    Game::CalculateLvl();
    EXPECT_EQ(Game::newLevel, c.newLevel) << "level " << c.lvlBefore << ", exp " << c.exp;
  }
  // Never cleared here: the HUD clears it once it has shown the level-up.
  Game::newLevel = true;
  // Level 3 already matches 800 experience, so this call has no reason to set the flag and must
  // leave the earlier one standing.
  Game::lvl = 3;
  Game::exp = 800;
  Game::CalculateLvl();
  EXPECT_TRUE(Game::newLevel);
}

TEST_F(GameTest, FirstActivationLoadsStoredExpAndLevel) {
  struct Case {
    int32_t storedLvl;
    bool newLevel;
  };
  // The stored experience gives level 3 either way. A stored level of 2 is behind it, so loading
  // counts as a level-up, whereas a stored 3 does not.
  for (Case c : {Case{3, false}, Case{2, true}}) {
    World::ResetStatics();
    store.SetInt("exp", 800);
    store.SetInt("lvl", c.storedLvl);
    Object* holder = world.CreateObject("Game");
    holder->AddComponent<Game>();
    world.RunFrame(0.02f);
    EXPECT_EQ(Game::exp, 800);
    EXPECT_EQ(Game::lvl, 3);
    EXPECT_EQ(Game::expLocal, 82);
    EXPECT_EQ(Game::newLevel, c.newLevel) << "stored level " << c.storedLvl;
    world.Destroy(holder);
    world.RunFrame(0.02f);
  }
}

TEST_F(GameTest, FirstActivationWithoutStoredValuesKeepsTheStart) {
  Game::exp = 300;
  Game game;
  // Called directly on a local object with no keys stored: exp stays 300, and the level is still
  // calculated from it, 300 - 188 = 112 into level 2.
  game.Start();
  EXPECT_EQ(Game::exp, 300);
  EXPECT_EQ(Game::lvl, 2);
  EXPECT_EQ(Game::expLocal, 112);
  EXPECT_TRUE(Game::newLevel);
}

TEST_F(GameTest, AddingSaturatesInsteadOfWrapping) {
  struct Case {
    int32_t start;
    int32_t add;
    int32_t result;
  };
  // Adding 10 to INT_MAX - 10 lands exactly on the limit and adding 11 would pass it; both must
  // end at INT_MAX. Negative amounts subtract normally and stop at INT_MIN.
  const Case cases[] = {
      {100, 50, 150}, {INT_MAX - 10, 10, INT_MAX}, {INT_MAX - 10, 11, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX},
      {500, -380, 120}, {INT_MIN + 1, -2, INT_MIN},
  };
  for (const Case& c : cases) {
    Game::exp = c.start;
    Game::AddExp(c.add);
    EXPECT_EQ(Game::exp, c.result) << c.start << " + " << c.add;
    Game::coins = c.start;
    Game::AddCoins(c.add);
    EXPECT_EQ(Game::coins, c.result) << c.start << " + " << c.add;
  }
  // A saturated total must still be usable by the level calculation; a wrapped one would be
  // negative and fall back to level 1.
  Game::exp = INT_MAX - 1;
  Game::AddExp(1000);
  Game::CalculateLvl();
  EXPECT_EQ(Game::lvl, 9);
}

// The stock is the number read from both texts joined. After a step the last digit is in the
// second text, and the first holds the leading character or nothing: 9 is "" and "9", 10 is "1"
// and "0", 100 is "1" and "00".
struct SawCase {
  std::string first;
  std::string second;
  bool up;
  std::string nextFirst;
  std::string nextSecond;
};

TEST_F(GameTest, SawStockStepsCarryBothWays) {
  const SawCase cases[] = {
      {"", "9", true, "1", "0"},       {"1", "0", false, "", "9"},    {"9", "9", true, "1", "00"},
      {"1", "00", false, "9", "9"},    {"9", "99", true, "1", "000"}, {"", "0", true, "", "1"},
      {"", "1", false, "", "0"},       {"1", "23", true, "1", "24"},
      // Nothing below 0 is refused here (the HUD only takes a saw when it has
      // one): -1 is written out as its text, which reads back as -1.
      {"", "0", false, "-", "1"},      {"-", "1", true, "", "0"},
      {"2", "147483647", true, "2", "147483647"},
  };
  for (const SawCase& c : cases) {
    Game::firstSaw = c.first;
    Game::secondSaw = c.second;
    Game::StepSaw(c.up);
    EXPECT_EQ(Game::firstSaw, c.nextFirst) << '"' << c.first << "\" \"" << c.second << "\" " << (c.up ? "+1" : "-1");
    EXPECT_EQ(Game::secondSaw, c.nextSecond) << '"' << c.first << "\" \"" << c.second << "\" " << (c.up ? "+1" : "-1");
  }
}

TEST_F(GameTest, SawStockReading) {
  struct Case {
    std::string first;
    std::string second;
    int32_t stock;
  };
  const Case cases[] = {
      {"1", "0", 10}, {"", "9", 9}, {"1", "23", 123}, {"-", "1", -1}, {"2", "147483647", INT_MAX},
      // Texts the game never writes read as no saws.
      {"", "", 0}, {"x", "5", 0}, {"1", " 2", 0}, {"1", "2a", 0}, {"9", "99999999999", 0}, {"+", "5", 0},
  };
  // The joined text must be a plain integer in range: a space, a letter, a plus sign or too many
  // digits gives 0, while a leading minus is accepted.
  for (const Case& c : cases) {
    Game::firstSaw = c.first;
    Game::secondSaw = c.second;
    EXPECT_EQ(Game::SawStock(), c.stock) << '"' << c.first << "\" \"" << c.second << '"';
  }
  Game::firstSaw = "x";
  Game::secondSaw = "y";
  // An unreadable stock counts as 0, so one step up replaces both texts with a readable 1.
  Game::StepSaw(true);
  EXPECT_EQ(Game::firstSaw + Game::secondSaw, "1");
}

TEST_F(GameTest, ReportNamesEveryField) {
  Game::exp = 718;
  Game::CalculateLvl();
  // One step down from the starting stock of 10, which empties the first text.
  Game::StepSaw(false);
  nlohmann::json game = GameReport();
  EXPECT_EQ(game["exp"], 718);
  EXPECT_EQ(game["lvl"], 3);
  EXPECT_EQ(game["leftExp"], 1835);
  EXPECT_EQ(game["newLevel"], true);
  EXPECT_EQ(game["firstSaw"], "");
  EXPECT_EQ(game["secondSaw"], "9");
  EXPECT_EQ(game["blades"], nlohmann::json::array({true, false, false, false}));
  EXPECT_EQ(game["priceBlades"], nlohmann::json::array({0, 380, 1888, 1999}));
  EXPECT_EQ(game["levelBoards"], nlohmann::json::array({1, 2, 3}));
  for (const char* name : {"expLocal", "coins", "priceBoards", "levelBlades", "boards", "usedBlade", "usedBoard",
                           "countCompleteMissions", "colorBlood"})
    EXPECT_TRUE(game.contains(name)) << name;
  // The nine fields compared by value and the nine checked by name make up the 18, so a newly
  // reported field has to be added here too.
  EXPECT_EQ(game.size(), 18u);
  nlohmann::json missions = MissionsReport();
  // The eleven menu counters plus countAnnihilation, which is reported but has no place in
  // MenuStats().
  EXPECT_EQ(missions.size(), 12u);
  EXPECT_EQ(missions["countAnnihilation"], 0);
  for (const Saves::Stat& stat : Saves::MenuStats()) EXPECT_TRUE(missions.contains(stat.key)) << stat.key;
}

}  // namespace
}  // namespace hm::test
