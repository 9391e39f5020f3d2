/*
 * Checks what the program's file writers do with an awkward output path: a named pipe, a file
 * guarded under several names, an existing longer file and a device. The same three writers, a
 * picture, a recording and a state account, run through each situation as callbacks that return
 * whether the write succeeded. Each test works in a fresh temporary directory, and the guard list,
 * which outlives a test, is emptied afterwards.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>

#include "platform/automation/Recording.h"
#include "platform/automation/StateReport.h"
#include "platform/core/World.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFile.h"
#include "platform/services/OutputFile.h"

namespace hm::test {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's in this buffer, so it must be writable, and dir_
    // is taken from it only after the call.
    std::string pattern = (fs::temp_directory_path() / "hm-output-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
    dir_ = pattern;
  }
  void TearDown() override {
    GuardFromOutputs({});
    // With an error code remove_all reports a failure there instead of throwing out of the
    // teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path dir_;
};

struct Writer {
  const char* what;
  std::function<bool(const std::string& path)> write;
};

std::vector<Writer> Writers() {
  return {
      {"picture",
       [](const std::string& path) {
         Image picture(4, 4);
         std::string error;
         return SavePng(picture, path, error);
       }},
      {"recording",
       [](const std::string& path) {
         RecordingWriter writer;
         std::string error;
         if (!writer.Open(path, nlohmann::json::object(), error)) return false;
         return writer.Finish(error);
       }},
      {"state account",
       [](const std::string& path) {
         World world;
         return StateReport::Write(world, path);
       }},
  };
}

TEST_F(OutputFileTest, APipeMadeUnderAnOutputsNameIsRefusedWithoutWaiting) {
  const fs::path pipe = dir_ / "out";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno);
  for (const bool reader : {false, true}) {
    // With a program reading at the other end the open itself would succeed; only the opened
    // file says it is no file.
    const int readEnd = reader ? open(pipe.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    for (const Writer& w : Writers()) {
      // Opening a pipe for writing normally blocks until a reader appears, so the writer runs on
      // its own thread. The future's destructor also waits for that thread, so a timeout alone
      // would not get the test past a stuck writer.
      auto written = std::async(std::launch::async, w.write, pipe.string());
      if (written.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Let the stuck writer go, so that the test fails instead of hanging.
        const int release = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        ADD_FAILURE() << w.what << (reader ? " (read)" : "") << ": waited on the pipe";
        // The read end stays open until the writer has returned; closing it earlier could end the
        // process with SIGPIPE.
        written.wait();
        close(release);
        continue;
      }
      EXPECT_FALSE(written.get()) << w.what << (reader ? " (read)" : "") << ": wrote into a pipe";
    }
    if (readEnd >= 0) close(readEnd);
  }
  EXPECT_TRUE(fs::is_fifo(pipe)) << "what was there is left alone";
}

TEST_F(OutputFileTest, AGuardedFileIsRefusedUnderEveryNameAndLeftWhole) {
  const fs::path store = dir_ / "prefs.sqlite";
  std::ofstream(store) << "the career";
  GuardFromOutputs({store.string()});
  fs::create_hard_link(store, dir_ / "hard");
  fs::create_symlink(store, dir_ / "soft");
  for (const Writer& w : Writers()) {
    for (const char* name : {"prefs.sqlite", "hard", "soft"}) {
      EXPECT_FALSE(w.write((dir_ / name).string())) << w.what << " onto " << name;
      // The return value is not enough: a writer that truncates on opening and refuses afterwards
      // would still have emptied the store.
      EXPECT_EQ(Read(store), "the career") << w.what << " onto " << name;
    }
  }
  std::string why;
  EXPECT_EQ(OpenOutput((dir_ / "hard").string(), why), nullptr);
  // Opened as "hard", yet the reason names the path that was registered with the guard.
  EXPECT_NE(why.find(store.string()), std::string::npos) << why;
}

TEST_F(OutputFileTest, AFileIsReplacedAndADeviceTakesTheWrite) {
  const fs::path file = dir_ / "out";
  std::ofstream(file) << std::string(100000, 'x');
  for (const Writer& w : Writers()) {
    EXPECT_TRUE(w.write(file.string())) << w.what;
    EXPECT_LT(fs::file_size(file), 100000u) << w.what << ": the old text is left at the end";
    // A device is no regular file either, but unlike the pipe it must be accepted.
    EXPECT_TRUE(w.write("/dev/null")) << w.what;
  }
}

}  // namespace
}  // namespace hm::test
