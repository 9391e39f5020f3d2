/*
 * Replays the saved fuzz inputs through the fuzz targets as ordinary test cases, one case for each
 * target name. A case looks its target up in hm::fuzz::Targets(), gathers the files of the corpus
 * folder of the same name and hands the bytes of each to the target. The last test holds the name
 * list, the corpus folders and the linked targets to one another.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTarget.h"

namespace {

namespace fs = std::filesystem;

// Every target of fuzz/targets, each with its seeds (and any finding added since) under
// fuzz/corpus/<name>/. A target that crashes on one of them aborts this test with its name.
const char* const kTargets[] = {"script",     "config",    "options",    "stored_texts", "stored_numbers", "store_file",
                                "store_log",  "file_kinds", "bundle",    "bundle_png",   "bundle_http",    "recording"};

class CorpusReplayTest : public ::testing::TestWithParam<const char*> {
 protected:
  // The folder carries the process id, so test processes running side by side remove only their
  // own. With the error code, a failed removal does not throw.
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(fs::temp_directory_path() / ("hm-store-fuzz-" + std::to_string(getpid())), ec);
  }
};

TEST_P(CorpusReplayTest, EveryCorpusFileRunsCleanly) {
  const std::string name = GetParam();
  auto target = hm::fuzz::Targets().find(name);
  ASSERT_NE(target, hm::fuzz::Targets().end()) << "no fuzz target " << name << " is linked in";
  const fs::path folder = fs::path(HACKMIRE_SOURCE_DIR) / "fuzz" / "corpus" / name;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  // A directory is listed in no set order; sorting makes each run replay the files alike.
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << folder << " holds no seeds";
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // An empty file arrives as size 0, and data() may then be null.
    target->second(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplayTest, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param); });

TEST(CorpusReplay, EveryCorpusFolderHasItsTarget) {
  for (const auto& entry : fs::directory_iterator(fs::path(HACKMIRE_SOURCE_DIR) / "fuzz" / "corpus")) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(std::find_if(std::begin(kTargets), std::end(kTargets),
                             [&](const char* t) { return name == t; }) != std::end(kTargets))
        << name << " is replayed by no test";
  }
  // Each listed name is looked up by its replay case, so equal counts also rule out a linked
  // target missing from the list.
  EXPECT_EQ(hm::fuzz::Targets().size(), std::size(kTargets));
}

}  // namespace
