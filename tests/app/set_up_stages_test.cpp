#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"

namespace hm::test {
namespace {

namespace fs = std::filesystem;

/// A command line as App::Parse takes it.
class Args {
 public:
  explicit Args(std::vector<std::string> words) : words_(std::move(words)) {
    words_.insert(words_.begin(), "hackmire");
    for (std::string& w : words_) pointers_.push_back(w.data());
    pointers_.push_back(nullptr);
  }
  int Count() const { return static_cast<int>(words_.size()); }
  char** Values() { return pointers_.data(); }

 private:
  std::vector<std::string> words_;
  std::vector<char*> pointers_;
};

std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct StagedRun {
  int exitCode = -1;
  std::vector<std::string> stages;  ///< the names SetUpNext ran, in order
  App::SetUpState last = App::SetUpState::Going;
};

/// Starts a game in process with SetUp, or stage by stage as a browser host does, and plays it.
StagedRun Play(const std::vector<std::string>& words, bool staged) {
  StagedRun run;
  Args args(words);
  App app;
  if (!app.Parse(args.Count(), args.Values())) {
    run.exitCode = app.TearDown();
    return run;
  }
  if (staged) {
    while (run.last == App::SetUpState::Going) {
      run.stages.emplace_back(app.NextStageName());
      run.last = app.SetUpNext();
    }
    // Asking again changes nothing.
    EXPECT_EQ(app.SetUpNext(), run.last);
    EXPECT_STREQ(app.NextStageName(), "");
  } else {
    run.last = app.SetUp() ? App::SetUpState::Done : App::SetUpState::Failed;
  }
  if (run.last == App::SetUpState::Done)
    while (app.Step()) {
    }
  run.exitCode = app.TearDown();
  return run;
}

class SetUpStagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("hackmire_stages_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

// The browser starts the game a stage per task; it must come out as the desktop's single SetUp.
TEST_F(SetUpStagesTest, StageByStageReachesTheSameRunAsOneSetUp) {
  // A career's first game waits for a touch; then one swipe through the first stickmen.
  std::ofstream(dir / "swipe.txt") << "1 tap 5 5\n90 swipe 50 250 900 250 10\n";
  std::vector<std::string> accounts;
  for (const bool staged : {false, true}) {
    SCOPED_TRACE(staged ? "staged" : "at once");
    const fs::path state = dir / (staged ? "staged.json" : "once.json");
    const StagedRun run = Play({"--headless", "--size", "960x540", "--frames", "150", "--seed", "7", "--scene", "1", "--prefs",
                                (dir / (staged ? "staged.sqlite" : "once.sqlite")).string(), "--script",
                                (dir / "swipe.txt").string(), "--state-out", state.string()},
                               staged);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.last, App::SetUpState::Done);
    if (staged) {
      EXPECT_GT(run.stages.size(), 1u);
      for (const std::string& name : run.stages) EXPECT_FALSE(name.empty());
    }
    accounts.push_back(Read(state));
  }
  const auto once = nlohmann::json::parse(accounts[0]);
  const auto staged = nlohmann::json::parse(accounts[1]);
  EXPECT_EQ(once["frame"], 150);
  EXPECT_GT(once["score"].get<int>(), 0) << once.dump();
  EXPECT_EQ(once, staged) << once.dump() << "\n" << staged.dump();
}

// A stage that fails ends the start there, with the exit code the single SetUp gives.
TEST_F(SetUpStagesTest, AFailingStageEndsTheStartWithItsExitCode) {
  const std::vector<std::string> words = {"--headless", "--frames", "5", "--scene", "NoSuchScene"};
  const StagedRun once = Play(words, false);
  const StagedRun staged = Play(words, true);
  EXPECT_EQ(once.exitCode, 2);
  EXPECT_EQ(staged.exitCode, 2);
  EXPECT_EQ(staged.last, App::SetUpState::Failed);
  ASSERT_FALSE(staged.stages.empty());
  EXPECT_EQ(staged.stages.back(), "first-scene");
}

}  // namespace
}  // namespace hm::test
