// The game's folders in their order, each including only those below it: a folder may use what
// lies beneath without knowing what is built on top. No edge points up, and no group of files
// across folders includes itself round in a circle.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace hm::test {
namespace {

namespace fs = std::filesystem;

/// Lowest first. The README's Layout section gives the same order.
const std::vector<std::string> kOrder{"platform", "texts", "progression", "effects", "round",
                                      "missions", "screens",     "content", "app"};

struct Include {
  std::string file;    ///< the including file, relative to src/
  std::string header;  ///< the game file it names, relative to src/
};

int Rank(const std::string& folder) {
  auto it = std::find(kOrder.begin(), kOrder.end(), folder);
  return it == kOrder.end() ? -1 : static_cast<int>(it - kOrder.begin());
}

/// The top folder of a path under src/; empty for a file that lies in src/ itself.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool PointsUp(const Include& include) { return Rank(FolderOf(include.header)) > Rank(FolderOf(include.file)); }
bool OutsideTheOrder(const Include& include) {
  return Rank(FolderOf(include.header)) < 0 || Rank(FolderOf(include.file)) < 0;
}

/// The game file an include names, as the compiler finds it: a quoted name beside the including
/// file first, then (quoted or angle) from src/, where the build's include path starts. None for
/// a name outside src/ (the libraries', the system's).
std::optional<std::string> Resolve(const fs::path& src, const std::string& file, const std::string& written,
                                   bool quoted) {
  std::vector<fs::path> tries;
  if (quoted) tries.push_back((src / file).parent_path() / written);
  tries.push_back(src / written);
  for (const fs::path& at : tries) {
    const fs::path normal = at.lexically_normal();
    const fs::path relative = normal.lexically_relative(src);
    if (relative.empty() || *relative.begin() == "..") continue;
    std::error_code error;
    if (fs::is_regular_file(normal, error)) return relative.generic_string();
  }
  return std::nullopt;
}

bool IsSource(const fs::path& path) {
  static const std::set<std::string> kExtensions{".h", ".hh", ".hpp", ".inl", ".ipp", ".cpp", ".cc", ".cxx"};
  return kExtensions.count(path.extension().string()) > 0;
}

/// Every include of a game file in the sources under src/, quoted or angle.
std::vector<Include> ReadIncludes(const fs::path& src) {
  static const std::regex kLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> out;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(src))
    if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& path : files) {
    const std::string file = fs::relative(path, src).generic_string();
    std::ifstream in(path);
    std::string line;
    std::smatch match;
    while (std::getline(in, line))
      if (std::regex_search(line, match, kLine))
        if (std::optional<std::string> header = Resolve(src, file, match[2], match[1] == "\""))
          out.push_back({file, *header});
  }
  return out;
}

/// The includes that point up or leave the order, one line each.
std::vector<std::string> Violations(const std::vector<Include>& includes) {
  std::vector<std::string> out;
  for (const Include& include : includes) {
    if (OutsideTheOrder(include)) out.push_back(include.file + " includes " + include.header + ", outside the order");
    else if (PointsUp(include)) out.push_back(include.file + " includes " + include.header);
  }
  return out;
}

/// A header and its source are one unit: "round/Blade.h" and "round/Blade.cpp" are "round/Blade".
std::string UnitOf(const std::string& path) { return fs::path(path).replace_extension().generic_string(); }

/// The groups of units that reach one another through includes (strongly connected, Tarjan's
/// way) and lie in more than one folder: each group sorted, its units joined by ", ".
std::vector<std::string> CyclesAcrossFolders(const std::vector<Include>& includes) {
  std::map<std::string, std::set<std::string>> edges;
  for (const Include& include : includes) {
    edges[UnitOf(include.file)].insert(UnitOf(include.header));
    edges[UnitOf(include.header)];
  }
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> onStack;
  std::vector<std::string> out;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& unit) {
    index[unit] = low[unit] = next++;
    stack.push_back(unit);
    onStack.insert(unit);
    for (const std::string& to : edges[unit]) {
      if (!index.count(to)) {
        visit(to);
        low[unit] = std::min(low[unit], low[to]);
      } else if (onStack.count(to)) {
        low[unit] = std::min(low[unit], index[to]);
      }
    }
    if (low[unit] != index[unit]) return;
    std::vector<std::string> group;
    std::string member;
    do {
      member = stack.back();
      stack.pop_back();
      onStack.erase(member);
      group.push_back(member);
    } while (member != unit);
    std::set<std::string> folders;
    for (const std::string& m : group) folders.insert(FolderOf(m));
    if (folders.size() < 2) return;
    std::sort(group.begin(), group.end());
    std::string line;
    for (const std::string& m : group) line += (line.empty() ? "" : ", ") + m;
    out.push_back(line);
  };
  for (const auto& [unit, to] : edges)
    if (!index.count(unit)) visit(unit);
  std::sort(out.begin(), out.end());
  return out;
}

/// Folder to folder, how many includes: "round -> progression: 31", with " UP" after an edge
/// that points up. Lowest including folder first.
std::vector<std::string> FolderListing(const std::vector<Include>& includes) {
  std::map<std::pair<int, int>, int> counts;
  for (const Include& include : includes) {
    const int from = Rank(FolderOf(include.file)), to = Rank(FolderOf(include.header));
    if (from != to) ++counts[{from, to}];
  }
  auto name = [](int rank) { return rank < 0 ? std::string("(no folder)") : kOrder[static_cast<size_t>(rank)]; };
  std::vector<std::string> out;
  for (const auto& [edge, n] : counts)
    out.push_back(name(edge.first) + " -> " + name(edge.second) + ": " + std::to_string(n) +
                  (edge.second > edge.first || edge.first < 0 || edge.second < 0 ? " UP" : ""));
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

TEST(IncludeOrder, NoFilesAcrossFoldersIncludeOneAnotherInACircle) {
  EXPECT_EQ(Lines(CyclesAcrossFolders(SourceIncludes())), "");
}

// The listing a reader checks the layers by: every folder edge, with its count.
TEST(IncludeOrder, TheFolderListingShowsNoEdgeUp) {
  const std::vector<std::string> listing = FolderListing(SourceIncludes());
  std::cout << "folder edges (including -> included: includes):" << Lines(listing) << "\n";
  ASSERT_FALSE(listing.empty());
  for (const std::string& line : listing) EXPECT_EQ(line.find(" UP"), std::string::npos) << line;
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

/// A source tree of its own, written out for one case and removed after it.
class PlantedTree {
 public:
  // Named by the process as well: other builds run the same test at the same time.
  explicit PlantedTree(const std::string& name)
      : root_(fs::temp_directory_path() / ("hackmire_include_order_" + std::to_string(::getpid()) + "_" + name)) {
    fs::remove_all(root_);
  }
  ~PlantedTree() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  void Write(const std::string& path, const std::string& text) const {
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }
  const fs::path& Root() const { return root_; }

 private:
  fs::path root_;
};

struct BlindSpot {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  ///< path under src/, text
  std::vector<std::string> reported;
};

// Each way an include could slip past a reading of quoted, src-rooted names only.
TEST(IncludeOrder, EachWayOfWritingAnIncludeIsRead) {
  const std::string sound = "#include \"platform/prefs/Prefs.h\"\n#include <vector>\n#include <SDL.h>\n";
  const std::vector<std::pair<std::string, std::string>> below{{"platform/prefs/Prefs.h", ""},
                                                               {"screens/Menu.h", ""}};
  auto with = [&below](std::vector<std::pair<std::string, std::string>> files) {
    files.insert(files.end(), below.begin(), below.end());
    return files;
  };
  const BlindSpot cases[] = {
      {"sound", with({{"progression/Saves.cpp", sound}}), {}},
      {"angle", with({{"progression/Saves.cpp", sound + "#include <screens/Menu.h>\n"}}),
       {"progression/Saves.cpp includes screens/Menu.h"}},
      {"relative", with({{"progression/Saves.cpp", sound + "#include \"../screens/Menu.h\"\n"}}),
       {"progression/Saves.cpp includes screens/Menu.h"}},
      {"whole_folder", with({{"round/StickPart.cpp", "#include \"missions/MissionArmSlice.h\"\n"},
                             {"missions/MissionArmSlice.h", ""}}),
       {"round/StickPart.cpp includes missions/MissionArmSlice.h"}},
      {"no_folder", with({{"round/Board_2.cpp", "#include \"Helpers.h\"\n"}, {"Helpers.h", ""}}),
       {"round/Board_2.cpp includes Helpers.h, outside the order"}},
  };
  for (const BlindSpot& c : cases) {
    PlantedTree tree(c.name);
    for (const auto& [path, text] : c.files) tree.Write(path, text);
    EXPECT_EQ(Violations(ReadIncludes(tree.Root())), c.reported) << c.name;
  }
}

TEST(IncludeOrder, APlantedCircleAcrossFoldersIsReportedAndOneInsideAFolderIsNot) {
  PlantedTree tree("circle");
  tree.Write("round/Board_2.h", "");
  tree.Write("round/Board_2.cpp", "#include \"round/Board_2.h\"\n#include \"../screens/UI.h\"\n");
  tree.Write("screens/UI.h", "");
  tree.Write("screens/UI.cpp", "#include \"screens/UI.h\"\n#include <round/Board_2.h>\n");
  tree.Write("round/A.h", "#include \"round/B.h\"\n");
  tree.Write("round/B.h", "");
  tree.Write("round/B.cpp", "#include \"A.h\"\n");
  EXPECT_EQ(CyclesAcrossFolders(ReadIncludes(tree.Root())), (std::vector<std::string>{"round/Board_2, screens/UI"}));
}

}  // namespace
}  // namespace hm::test
