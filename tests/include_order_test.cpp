// The game's folders in their order, each including only those below it: a folder may use what
// lies beneath without knowing what is built on top.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace hm::test {
namespace {

namespace fs = std::filesystem;

/// Lowest first. The README's Layout section gives the same order.
const std::vector<std::string> kOrder{"platform", "texts", "progression", "effects", "round",
                                      "missions", "screens",     "content", "app"};

struct Include {
  std::string file;    ///< the including file, relative to src/
  std::string header;  ///< as written between the quotes
};

int Rank(const std::string& folder) {
  auto it = std::find(kOrder.begin(), kOrder.end(), folder);
  return it == kOrder.end() ? -1 : static_cast<int>(it - kOrder.begin());
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.find('/')); }

bool PointsUp(const Include& include) { return Rank(FolderOf(include.header)) > Rank(FolderOf(include.file)); }

/// Every include of a game header in the files under src/.
std::vector<Include> ReadIncludes(const fs::path& src) {
  static const std::regex kLine(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Include> out;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string file = fs::relative(entry.path(), src).generic_string();
    std::ifstream in(entry.path());
    std::string line;
    std::smatch match;
    while (std::getline(in, line))
      if (std::regex_search(line, match, kLine) && Rank(FolderOf(match[1])) >= 0) out.push_back({file, match[1]});
  }
  return out;
}

/// The includes that point up, one line each.
std::vector<std::string> Violations(const std::vector<Include>& includes) {
  std::vector<std::string> out;
  for (const Include& include : includes)
    if (PointsUp(include)) out.push_back(include.file + " includes " + include.header);
  return out;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

const fs::path kSource = fs::path(HACKMIRE_SOURCE_DIR) / "src";

const std::vector<Include>& SourceIncludes() {
  static const std::vector<Include> includes = ReadIncludes(kSource);
  return includes;
}

TEST(IncludeOrder, EveryFolderOfSourceHasItsPlace) {
  for (const auto& entry : fs::directory_iterator(kSource)) {
    if (!entry.is_directory()) continue;
    EXPECT_GE(Rank(entry.path().filename().string()), 0) << entry.path().filename() << " is not in the order";
  }
}

TEST(IncludeOrder, NoIncludePointsUp) {
  const std::vector<Include>& includes = SourceIncludes();
  ASSERT_GT(includes.size(), 100u) << "read no includes under " << kSource;
  EXPECT_EQ(Lines(Violations(includes)), "") << "includes that point up: move the code down";
}

// The check itself: an upward include planted among sound ones is the one reported.
TEST(IncludeOrder, APlantedUpwardIncludeIsReported) {
  const std::vector<Include> planted{
      {"progression/Saves.cpp", "platform/prefs/Prefs.h"},
      {"progression/Saves.cpp", "screens/Menu.h"},
      {"round/Board_2.cpp", "screens/UI.h"},
      {"round/Board_2.cpp", "screens/Menu.h"},
      {"platform/core/World.cpp", "round/Blade.h"},
      {"app/App.cpp", "content/Scenes.h"},
  };
  EXPECT_EQ(Violations(planted), (std::vector<std::string>{"progression/Saves.cpp includes screens/Menu.h",
                                                           "round/Board_2.cpp includes screens/UI.h",
                                                           "round/Board_2.cpp includes screens/Menu.h",
                                                           "platform/core/World.cpp includes round/Blade.h"}));
}

}  // namespace
}  // namespace hm::test
