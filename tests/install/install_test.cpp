#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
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

// The desktop ties a window to its menu entry by the window's class, and shows the window's
// own icon in taskbars and switchers.
TEST_F(InstallTest, TheWindowIsOfItsMenuEntrysClassAndCarriesTheIcon) {
  if (Shell("command -v xvfb-run && command -v xprop").exitCode != 0) GTEST_SKIP() << "no xvfb-run or xprop";
  const fs::path prefix = Install();
  EXPECT_THAT(Read(prefix / "share/applications" / (id + ".desktop")), HasSubstr("\nStartupWMClass=" + id + "\n"));
  // The game runs about 4 s (240 frames at 60 a second) while xprop looks at its window.
  const std::string game = (prefix / "bin/hackmire").string() + " --frames 240 --size 320x180 --prefs " +
                           (dir / "prefs.sqlite").string();
  const std::string look = "sleep 2; xprop -name Hackmire WM_CLASS; xprop -name Hackmire -notype _NET_WM_ICON | head -c 300";
  const RunResult r = Shell("env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 640x480x24' sh -c '" +
                            game + " & " + look + "; wait'");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_THAT(r.output, HasSubstr("WM_CLASS(STRING) = \"" + id + "\", \"" + id + "\"")) << r.output;
  EXPECT_THAT(r.output, HasSubstr("Icon (64 x 64)")) << r.output;
}

// Xvfb's OpenGL is llvmpipe, drawn by the processor: there the game's own software renderer
// is several times faster, and the default takes it; the player may still ask for either.
TEST_F(InstallTest, AWindowDrawsWithTheRendererFastestHereUnlessToldOtherwise) {
  if (Shell("command -v xvfb-run && command -v glxinfo").exitCode != 0) GTEST_SKIP() << "no xvfb-run or glxinfo";
  const RunResult gl = Shell("xvfb-run -a glxinfo -B | grep 'OpenGL renderer'");
  if (gl.output.find("llvmpipe") == std::string::npos) GTEST_SKIP() << "OpenGL here is not llvmpipe: " << gl.output;
  const fs::path prefix = Install();
  const std::pair<const char*, const char*> cases[] = {
      {"", "hackmire: renderer: software (OpenGL here is llvmpipe"},
      {"--renderer auto", "hackmire: renderer: software (OpenGL here is llvmpipe"},
      {"--renderer gpu", "hackmire: renderer: gpu (as asked)"},
      {"--renderer software", "hackmire: renderer: software (as asked)"},
  };
  for (const auto& [args, line] : cases) {
    // The OpenGL and D-Bus libraries keep memory to the process's end: none of the game's.
    const RunResult r = Shell("env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a " +
                              (prefix / "bin/hackmire").string() + " --frames 5 --size 320x180 --prefs " +
                              (dir / "prefs.sqlite").string() + " " + args);
    EXPECT_EQ(r.exitCode, 0) << args << ": " << r.output;
    EXPECT_THAT(r.output, HasSubstr(line)) << args;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << "one line at the start: " << r.output;
  }
}

TEST_F(InstallTest, EveryPlaceNamesTheOneVersion) {
  const fs::path prefix = Install();
  const RunResult run = Shell((prefix / "bin/hackmire").string() + " --version");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_EQ(run.output.rfind("Hackmire ", 0), 0u) << run.output;
  const std::string version = run.output.substr(9, run.output.size() - 10);
  EXPECT_THAT(Read(prefix / "share/metainfo" / (id + ".metainfo.xml")),
              HasSubstr("<release version=\"" + version + "\""));
  const fs::path desktop = fs::path(HACKMIRE_BUILD_DIR) / "desktop";
  EXPECT_EQ(Read(desktop / "changelog").rfind("hackmire (" + version + ") ", 0), 0u);
  EXPECT_THAT(Read(desktop / "hackmire.6"), HasSubstr("\"hackmire " + version + "\""));
  EXPECT_THAT(Read(fs::path(HACKMIRE_BUILD_DIR) / "CPackConfig.cmake"),
              HasSubstr("set(CPACK_PACKAGE_VERSION \"" + version + "\")"))
      << "the package's version";
}

/// The version Version.cmake gives a source folder.
std::string VersionOf(const fs::path& source) {
  const std::string script = std::string(HACKMIRE_SOURCE_DIR) + "/cmake/Version.cmake";
  FILE* pipe = popen((std::string(HACKMIRE_CMAKE) + " -DPROJECT_VERSION=1.0.0 -DSOURCE=" + source.string() + " -P " +
                      script + " 2>&1")
                         .c_str(),
                     "r");
  std::string out;
  char buf[256];
  size_t n;
  while (pipe && (n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  if (pipe) pclose(pipe);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// Each commit gives a version that dpkg takes as newer, so a later build's package installs
// over an earlier one ("already the newest version" otherwise); the release tag restarts the count.
TEST_F(InstallTest, EachCommitGivesAVersionDpkgTakesAsNewer) {
  const fs::path repo = dir / "repo";
  fs::create_directories(repo);
  const std::string git = "cd " + repo.string() + " && git -c user.name=t -c user.email=t@t.invalid ";
  ASSERT_EQ(Shell(git + "init -q").exitCode, 0);
  EXPECT_EQ(VersionOf(repo), "1.0.0") << "no commit yet";
  struct Step {
    const char* command;
    std::string version;
  };
  const Step steps[] = {
      {"commit -q --allow-empty -m one", "1.0.0+git1"},  // no tag: counted from the root
      {"commit -q --allow-empty -m two", "1.0.0+git2"},
      {"tag v1.0.0", "1.0.0"},  // the release itself
      {"commit -q --allow-empty -m three", "1.0.0+git1"},
  };
  std::string previous;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.command);
    ASSERT_EQ(Shell(git + step.command).exitCode, 0);
    const std::string version = VersionOf(repo);
    EXPECT_EQ(version, step.version);
    if (!previous.empty() && std::string(step.command).starts_with("commit")) {
      const RunResult newer = Shell("dpkg --compare-versions " + version + " gt " + previous);
      EXPECT_EQ(newer.exitCode, 0) << version << " after " << previous << ": " << newer.output;
    }
    previous = version;
  }
  // A folder outside any repository (an unpacked tarball) builds as the project's version.
  const fs::path plain = dir / "plain";
  fs::create_directories(plain);
  EXPECT_EQ(VersionOf(plain), "1.0.0");
}

}  // namespace
}  // namespace hm::test
