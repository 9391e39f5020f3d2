#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

/// Runs the game headless under the bot, each run on a store of its own, and reads its account.
class AutoplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("hackmire_autoplay_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  nlohmann::json Play(const std::string& name, int seed, int frames, const std::string& extra = "") {
    const fs::path state = dir / (name + ".json");
    const std::string command = std::string(HACKMIRE_BINARY) + extra + " --headless --autoplay --seed " +
                                std::to_string(seed) + " --frames " + std::to_string(frames) + " --prefs " +
                                (dir / (name + ".sqlite")).string() + " --state-out " + state.string() +
                                " > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(state);
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str(), nullptr, false);
  }

  fs::path dir;
};

TEST_F(AutoplayTest, StartsAGameFromTheMenuAndCutsTheSameWayForTheSameSeed) {
  const nlohmann::json first = Play("first", 5, 1800);
  // A second name means a second store, so nothing the first run saved can change this one.
  const nlohmann::json again = Play("again", 5, 1800);
  ASSERT_TRUE(first.is_object());
  EXPECT_EQ(first["scene"], "Mode 1") << "the bot clicks its way into a game";
  EXPECT_GT(first["autoplay"]["swipes"].get<int>(), 5);
  EXPECT_GT(first["autoplay"]["cuts"].get<int>(), 0);
  EXPECT_EQ(first["score"], again["score"]);
  EXPECT_EQ(first["autoplay"], again["autoplay"]);
  EXPECT_EQ(first["stickmen"], again["stickmen"]) << "one seed, one game";
}

// A fresh career's first game under the bot: the lesson runs from the menu's first game, the bot
// cuts its five stickmen without a life lost, and the round begins after it.
TEST_F(AutoplayTest, PlaysAFreshCareersLessonThroughToTheRound) {
  const nlohmann::json j = Play("lesson", 4, 1500);
  ASSERT_TRUE(j.is_object());
  ASSERT_EQ(j["scene"], "Mode 1");
  const nlohmann::json& lesson = j["hud"]["tutorial"];
  EXPECT_TRUE(lesson["shown"].get<bool>());
  EXPECT_FALSE(lesson["running"].get<bool>()) << "over well before 25 s of play";
  EXPECT_EQ(lesson["cuts"], 5);
  EXPECT_EQ(lesson["launched"], 5);
  EXPECT_GT(j["autoplay"]["cuts"].get<int>(), 5) << "the round's stickmen come after the lesson";
}

// The "+N", the multi-cut callouts and their flash are a picture only: the same seed plays the
// same game with them off, score, stickmen, store and all.
TEST_F(AutoplayTest, CutCalloutsChangeNoScoreCounterMissionOrTime) {
  const fs::path config = dir / "off.json";
  std::ofstream(config) << "{\"cutCallouts\": false}";
  const nlohmann::json shown = Play("shown", 4, 2750);
  const nlohmann::json off = Play("off", 4, 2750, " --config " + config.string());
  ASSERT_TRUE(shown.is_object() && off.is_object());
  EXPECT_GE(shown["callouts"]["callouts"].get<int>(), 1) << "the seed's game has a swipe through two stickmen";
  EXPECT_EQ(off["callouts"]["callouts"], 0);
  EXPECT_TRUE(off["callouts"]["popups"].empty());
  for (const char* key : {"score", "stickmen", "autoplay", "store", "health", "timeScale", "missions", "time"})
    EXPECT_EQ(shown[key], off[key]) << key;
}

TEST_F(AutoplayTest, ACutCalloutsValueThatIsNoBooleanStopsTheRun) {
  const fs::path config = dir / "bad.json";
  std::ofstream(config) << "{\"cutCallouts\": \"no\"}";
  const std::string command = std::string(HACKMIRE_BINARY) + " --headless --frames 3 --config " + config.string() +
                              " > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << command;
}

}  // namespace
