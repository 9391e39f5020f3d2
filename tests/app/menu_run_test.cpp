/*
 * Runs the game headless with a config or a script and checks how the menu copes with its
 * addresses, its bundle download and its clicks. A test puts its replies on the fixture's own
 * server, writes the input files with Write, calls Run, and then reads the exit code, the output
 * and the account. State reads what a run was told to write by StateOut, so the two belong
 * together.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/app_run.h"
#include "support/bundle_zip.h"
#include "support/http_server.h"

namespace hm::test {
namespace {

namespace fs = std::filesystem;

/// Runs the game binary headless against a local web server, in a fresh folder.
class MenuRunTest : public AppRunFixture {
 protected:
  RunResult Run(const std::string& args) { return AppRunFixture::Run("--headless " + args); }
  // Parsing throws on text that is not JSON, so the tests assert an exit code of 0 before they
  // call this.
  nlohmann::json State() { return nlohmann::json::parse(Read(dir / "s.json")); }
  // The leading space lets callers append this straight to their other arguments.
  std::string StateOut() const { return " --state-out " + (dir / "s.json").string(); }

  HttpServer server;
};

TEST_F(MenuRunTest, BadAddressesStopTheRunBeforeTheFirstFrame) {
  struct Case { const char* key; const char* value; };
  // The cases cover two schemes that are not for the web, a script address, an address without a
  // scheme and one without a host.
  for (const Case& c : {Case{"promoBundleUrl", "ftp://example.com/b.zip"}, Case{"promoBundleUrl", "file:///etc/passwd"},
                        Case{"privacyPolicyUrl", "javascript:alert(1)"}, Case{"promotedGameUrl", "example.com/game"},
                        Case{"promoBundleUrl", "https://"}}) {
    std::string config = Write("c.json", std::string("{\"") + c.key + "\": \"" + c.value + "\"}");
    RunResult r = Run("--frames 5 --config " + config + StateOut());
    EXPECT_EQ(r.exitCode, 2) << c.key << "=" << c.value << ": " << r.output;
    EXPECT_NE(r.output.find(c.key), std::string::npos) << r.output;
    // The cases share this path, so an account written by one would also fail those after it.
    EXPECT_FALSE(fs::exists(dir / "s.json")) << "no frame may run";
  }
}

TEST_F(MenuRunTest, AConfiguredBundleIsDownloadedAndAnimated) {
  server.Set("/promo.zip", {200, FramesZip(5)});
  std::string config = Write("c.json", "{\"promoBundleUrl\": \"" + server.Url("/promo.zip?dl=1") + "\"}");
  // Frames advance by a fixed step, the server in real time: enough frames for a slow machine.
  RunResult r = Run("--frames 240 --config " + config + StateOut());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto menu = State()["menu"];
  EXPECT_EQ(menu["loaded"], true) << menu.dump();
  EXPECT_EQ(menu["sprites"], 5);
  EXPECT_EQ(menu["loadingShown"], false);
  EXPECT_TRUE(menu["bundleError"].is_null());
}

TEST_F(MenuRunTest, AFailedDownloadLogsOneLineWithoutTheQueryAndKeepsTheSign) {
  // Nothing is set at this path, so the download fails. The path has to show up in the output,
  // while the word in the query must not.
  std::string config = Write("c.json", "{\"promoBundleUrl\": \"" + server.Url("/gone.zip?token=secret") + "\"}");
  RunResult r = Run("--frames 120 --config " + config + StateOut());
  // A failed download is not a failed run: the game plays its 120 frames and ends normally.
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("/gone.zip"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("secret"), std::string::npos) << r.output;
  auto menu = State()["menu"];
  EXPECT_EQ(menu["loaded"], false);
  EXPECT_EQ(menu["loadingShown"], true);
  EXPECT_TRUE(menu["bundleError"].is_string());
}

TEST_F(MenuRunTest, QuittingDuringAStalledDownloadEndsAtOnce) {
  server.Set("/stall.zip", {200, "", true});
  std::string config = Write("c.json", "{\"promoBundleUrl\": \"" + server.Url("/stall.zip") + "\"}");
  // Neither run below passes --frames, so this quit is what ends them both.
  std::string script = Write("quit.txt", "30 quit\n");
  // The same quit without a bundle is the yardstick: start-up alone can take seconds on a busy machine.
  RunResult plain = Run("--script " + script);
  ASSERT_EQ(plain.exitCode, 0) << plain.output;
  RunResult r = Run("--config " + config + " --script " + script + StateOut());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The limit lies well under the 10 s after which the transfer gives up by itself. If the plain
  // run takes 3 s, a quit that waited for the transfer would take about 13 s, and the difference
  // of 10 fails.
  EXPECT_LT(r.seconds - plain.seconds, 5.0)
      << "a stalled transfer held the quit: " << r.seconds << " s against " << plain.seconds
      << " s without a bundle (the transfer gives up after 10 s below 1 KB/s)";
  // Had the bundle loaded before the quit, the timing above would prove nothing.
  EXPECT_EQ(State()["menu"]["loaded"], false);
}

TEST_F(MenuRunTest, AGameStartedFromTheMenuCarriesTheCards) {
  // The numbers put the clicks in order: the mode list is opened at 5 and the mode picked at 20,
  // both well inside the 60 frames.
  std::string script = Write("play.txt", "5 click OpenMode_1\n20 click Mode_1\n");
  RunResult r = Run("--frames 60 --script " + script + StateOut());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto state = State();
  EXPECT_EQ(state["scene"], "Mode 1");
  auto cards = state["missions"]["cards"];
  // This must be an assertion: an empty list would pass the loop below unnoticed, and cards[0] is
  // read after it.
  ASSERT_EQ(cards.size(), 3u) << cards.dump();
  for (const auto& card : cards) EXPECT_EQ(card["where"], "carried") << card.dump();
  EXPECT_EQ(cards[0]["description"], "Play 3 times");
}

}  // namespace
}  // namespace hm::test
