/*
 * Installs the build into a prefix under the fixture's dir and examines the result from outside:
 * the installed binary is started from an unrelated folder, the tree is searched for the files a
 * desktop needs, and external validators judge the entry and the metadata. Commands go through one
 * shell helper that hands back exit code and output together, so a failed expectation can print
 * what the command said. Each test installs before it looks at the tree, as none relies on what
 * another left.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/app_run.h"

namespace hm::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

/// The build installed into a prefix of its own, and the game started from the installed tree.
class InstallTest : public AppRunFixture {
 protected:
  /// Runs a shell command with its output; the exit code and the output.
  static RunResult Shell(const std::string& command) {
    // A pipe that cannot be opened returns this result as constructed, with no output.
    RunResult r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.output.append(buf, n);
    // The loop above has to reach the end of the output first: pclose closes the pipe before it
    // waits, so a child still writing would meet a closed pipe.
    const int status = pclose(pipe);
    // pclose gives a wait status, not an exit code: on Linux exit code 3 arrives as 768. A child
    // killed by a signal becomes -1, so a crash cannot pass for success.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  }

  fs::path Install() {
    const fs::path prefix = dir / "prefix";
    const RunResult r = Shell(std::string(HACKMIRE_CMAKE) + " --install " + HACKMIRE_BUILD_DIR + " --prefix " +
                              prefix.string());
    // A fatal ASSERT needs a function returning void, so a failed install is reported here and the
    // test still goes on with the prefix.
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return prefix;
  }

  /// Width and height from a PNG's header.
  static std::array<uint32_t, 2> PngSize(const fs::path& png) {
    std::ifstream in(png, std::ios::binary);
    // Eight signature bytes, four of length and four of chunk type come before the width at 16 and
    // the height at 20. A missing file leaves zeros, a size that matches no icon.
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    auto word = [&](int at) {
      // PNG stores the high byte first: 0, 0, 2, 0 is 512. The widening to uint32_t comes before
      // the shift, since a byte of 128 or more moved up by 24 would overflow int.
      return uint32_t{head[at]} << 24 | uint32_t{head[at + 1]} << 16 | uint32_t{head[at + 2]} << 8 | head[at + 3];
    };
    return {word(16), word(20)};
  }

  const std::string id = HACKMIRE_APP_ID;
};

TEST_F(InstallTest, TheInstalledGameStartsFromAnotherFolderAndPlaysItsBundle) {
  const fs::path prefix = Install();
  const fs::path elsewhere = dir / "elsewhere";
  fs::create_directories(elsewhere);
  const fs::path state = dir / "state.json";
  // Frames advance by a fixed step and the bundle loads in real time: enough for a slow machine.
  const RunResult r = Shell("cd " + elsewhere.string() + " && " + (prefix / "bin/hackmire").string() +
                            " --headless --frames 240 --prefs " + (dir / "prefs.sqlite").string() +
                            " --state-out " + state.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // With exceptions switched off, broken JSON gives a value that is not an object, so the next
  // assertion fails and prints the game's output.
  const nlohmann::json j = nlohmann::json::parse(Read(state), nullptr, false);
  ASSERT_TRUE(j.is_object()) << r.output;
  EXPECT_TRUE(j["menu"]["bundleError"].is_null()) << j["menu"];
  EXPECT_GT(j["menu"]["sprites"].get<int>(), 0) << "the built-in bundle comes from share/hackmire: " << r.output;
  EXPECT_FALSE(fs::exists(elsewhere / "promo.zip"));
}

TEST_F(InstallTest, TheTreeHoldsTheMenuEntryIconsAndMetadata) {
  const fs::path prefix = Install();
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/hackmire/promo.zip"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/applications" / (id + ".desktop")));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/metainfo" / (id + ".metainfo.xml")));
  for (uint32_t size : {48u, 128u, 256u, 512u}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const fs::path icon = prefix / "share/icons/hicolor" / folder / "apps" / (id + ".png");
    ASSERT_TRUE(fs::is_regular_file(icon)) << icon;
    EXPECT_EQ(PngSize(icon), (std::array<uint32_t, 2>{size, size})) << icon;
  }
}

TEST_F(InstallTest, DesktopEntryAndMetadataPassTheirValidators) {
  const fs::path prefix = Install();
  const RunResult entry = Shell("desktop-file-validate " + (prefix / "share/applications" / (id + ".desktop")).string());
  EXPECT_EQ(entry.exitCode, 0) << entry.output;
  // Stricter than the exit code alone: a remark printed alongside a successful exit fails the test
  // too.
  EXPECT_EQ(entry.output, "");
  const RunResult meta = Shell("appstreamcli validate --no-net --explain " +
                               (prefix / "share/metainfo" / (id + ".metainfo.xml")).string());
  EXPECT_EQ(meta.exitCode, 0) << meta.output;
  EXPECT_THAT(meta.output, HasSubstr("Validation was successful")) << meta.output;
}

}  // namespace
}  // namespace hm::test
