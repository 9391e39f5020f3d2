/*
 * Checks what a failed start tells the player: an exit code, one line on stderr and, with neither
 * a terminal nor headless mode, the same reason in a message box. The fixture swaps the two
 * StartFailureBox hooks for lambdas, and Start runs a whole App against them in this process. The
 * hooks are plain function pointers, so the lambdas cannot capture and share their state with the
 * tests through variables at namespace scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/prefs/StoreLock.h"
#include "support/app_run.h"

namespace hm::test {
namespace {

std::vector<std::string> shown;
bool terminal = false;

/// A start that fails before SDL, run in this process with the message box replaced.
class StartFailureTest : public AppRunFixture {
 protected:
  void SetUp() override {
    AppRunFixture::SetUp();
    // Both variables outlive a test, so each test starts them afresh.
    shown.clear();
    terminal = false;
    savedTerminal = StartFailureBox::stderrIsTerminal;
    savedShow = StartFailureBox::show;
    StartFailureBox::stderrIsTerminal = [] { return terminal; };
    StartFailureBox::show = [](const std::string& reason) { shown.push_back(reason); };
    // The tests' offscreen driver has no screen for a box; a player's desktop has.
    if (const char* driver = std::getenv("SDL_VIDEODRIVER")) savedDriver = driver;
    unsetenv("SDL_VIDEODRIVER");
  }
  void TearDown() override {
    StartFailureBox::stderrIsTerminal = savedTerminal;
    StartFailureBox::show = savedShow;
    if (!savedDriver.empty()) setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    AppRunFixture::TearDown();
  }

  /// The exit code and what went to stderr of a start with these arguments.
  std::pair<int, std::string> Start(std::vector<std::string> args) {
    // The program name must go in before any pointer is taken, as inserting moves the strings that
    // argv points into.
    args.insert(args.begin(), "hackmire");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    // The closing null is not counted: {"--prefs", store} gives an argc of 3 and four entries
    // here.
    argv.push_back(nullptr);
    testing::internal::CaptureStderr();
    App app;
    // SetUp is skipped when Parse refuses the arguments, but TearDown runs either way, since it
    // gives the exit code.
    if (app.Parse(static_cast<int>(args.size()), argv.data())) app.SetUp();
    const int code = app.TearDown();
    return {code, testing::internal::GetCapturedStderr()};
  }

  bool (*savedTerminal)() = nullptr;
  void (*savedShow)(const std::string&) = nullptr;
  std::string savedDriver;
};

TEST_F(StartFailureTest, WithoutATerminalTheReasonIsShownInABoxAsWellAsItsLine) {
  const std::string store = (dir / "held.sqlite").string();
  StoreLock other;
  std::string error;
  // Held until the test ends, so the first case finds its store in use.
  ASSERT_TRUE(other.Acquire(store, error)) << error;
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int exitCode;
  };
  const Case cases[] = {
      {"a second copy on a store in use", {"--prefs", store}, 1},
      {"a store that is a folder", {"--prefs", dir.string()}, 2},
      {"a configuration with an unknown key", {"--config", Write("bad.json", R"({"colour": 3})")}, 2},
      {"a configuration that is no JSON", {"--config", Write("broken.json", "{")}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shown.clear();
    const auto [code, log] = Start(c.args);
    EXPECT_EQ(code, c.exitCode) << log;
    // Stops here on a mismatch, because the next check reads shown[0].
    ASSERT_EQ(shown.size(), 1u) << log;
    EXPECT_EQ(log, "hackmire: " + shown[0] + "\n") << "the box says what the line says";
  }
}

TEST_F(StartFailureTest, FromATerminalOrHeadlessItIsTheLineAlone) {
  const std::string store = (dir / "held.sqlite").string();
  StoreLock other;
  std::string error;
  ASSERT_TRUE(other.Acquire(store, error)) << error;
  struct Case {
    const char* what;
    bool terminal;
    std::vector<std::string> args;
  };
  // The second row has no terminal either, so only --headless can keep its box away.
  const Case cases[] = {
      {"a terminal", true, {"--prefs", store}},
      {"headless", false, {"--headless", "--prefs", store}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shown.clear();
    terminal = c.terminal;
    const auto [code, log] = Start(c.args);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(log, "hackmire: another copy of the game is using " + store + "; close it first\n");
    EXPECT_TRUE(shown.empty());
  }
}

}  // namespace
}  // namespace hm::test
