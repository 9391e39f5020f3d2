#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace hm::test {

struct RunResult {
  int exitCode = -1;
  std::string output;  ///< stdout and stderr together
  double seconds = 0;  ///< wall time of the whole run
};

/// Runs the game binary as a player's shell would, in a fresh folder of its own that also
/// holds its preference store.
class AppRunFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("hackmire_run_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  /// `args` are already quoted for the shell. With limitSeconds, a run still going by then is
  /// killed and ends with exit code 124 (or 137), as a hang should fail a test rather than hold it.
  RunResult Run(const std::string& args, int limitSeconds = 0) {
    const std::string limit = limitSeconds > 0 ? "timeout -k 5 " + std::to_string(limitSeconds) + " " : "";
    return RunShell(limit + HACKMIRE_BINARY + " --prefs " + (dir / "prefs.sqlite").string() + " " + args);
  }
  /// A whole shell command line, the game's binary in it as HACKMIRE_BINARY.
  RunResult RunShell(const std::string& command) {
    RunResult r;
    const auto start = std::chrono::steady_clock::now();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.output.append(buf, n);
    int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return r;
  }

  /// Writes `text` to a file of that name in the run's folder; its path.
  std::string Write(const std::string& name, const std::string& text) {
    std::filesystem::path p = dir / name;
    std::ofstream(p) << text;
    return p.string();
  }

  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  std::filesystem::path dir;
};

}  // namespace hm::test
