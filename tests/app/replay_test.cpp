#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "support/app_run.h"

namespace hm::test {
namespace {

namespace fs = std::filesystem;

/// Sessions recorded with --record and played again with --replay, the game run as a player's
/// shell runs it.
class ReplayTest : public AppRunFixture {
 protected:
  /// Runs the game with exactly these arguments (no store of the fixture's: a replay brings
  /// its own), `environment` before it.
  static RunResult Game(const std::string& args, const std::string& environment = "") {
    RunResult r;
    FILE* pipe = popen((environment + " " + HACKMIRE_BINARY + " " + args + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.output.append(buf, n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  }

  nlohmann::json Account(const fs::path& file) { return nlohmann::json::parse(Read(file), nullptr, false); }

  /// The account without the bot's tally: a replay plays the recorded input, not the bot.
  static nlohmann::json WithoutBot(nlohmann::json account) {
    account.erase("autoplay");
    return account;
  }
};

TEST_F(ReplayTest, AWindowSessionWithItsUnevenFramesEndsTheSameWhenReplayedHeadless) {
  const std::string store = (dir / "prefs.sqlite").string();
  // A career first, so that the recorded session starts from stored values.
  ASSERT_EQ(Game("--headless --autoplay --seed 3 --frames 2400 --prefs " + store).exitCode, 0);
  // A real-time window on SDL's offscreen driver: every frame takes the time it takes. Its GL
  // driver leaves allocations of its own at exit, which are not the game's.
  const fs::path recording = dir / "session.rec", live = dir / "live.json", replayed = dir / "replayed.json";
  const RunResult recorded = Game("--autoplay --seed 5 --frames 600 --prefs " + store + " --record " +
                                      recording.string() + " --state-out " + live.string(),
                                  "SDL_RENDER_DRIVER=software ASAN_OPTIONS=detect_leaks=0");
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  const std::string storeAfterLive = Read(store);

  const RunResult replay = Game("--headless --replay " + recording.string() + " --state-out " + replayed.string());
  ASSERT_EQ(replay.exitCode, 0) << replay.output;
  const nlohmann::json a = Account(live), b = Account(replayed);
  ASSERT_TRUE(a.is_object() && b.is_object());
  EXPECT_GT(a["autoplay"]["cuts"].get<int>(), 0) << "the bot played the live session";
  EXPECT_FALSE(a["store"].empty()) << "the session started from a career";
  EXPECT_EQ(WithoutBot(a), WithoutBot(b)) << "score, stickmen, store and every other field";
  EXPECT_EQ(Read(store), storeAfterLive) << "a replay keeps its store in memory";

  // The frames really were uneven, and the replay did not fall back to the headless step.
  std::ifstream in(recording);
  std::set<double> steps;
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json frame = nlohmann::json::parse(line, nullptr, false);
    if (frame.contains("dt")) steps.insert(frame["dt"].get<double>());
  }
  EXPECT_GT(steps.size(), 10u);
}

struct BadRecording {
  std::string what;
  std::string text;  ///< the file's contents; the start line is prepended unless empty
  std::string expectedInMessage;
};

// The start line with one of its fields changed.
std::string Changed(const std::string& startLine, const char* field, long long value) {
  nlohmann::json j = nlohmann::json::parse(startLine);
  j["start"][field] = value;
  return j.dump() + "\n";
}

TEST_F(ReplayTest, BadOrCutShortRecordingsStopBeforeTheFirstFrame) {
  // A good start, from a real recording, and a good frame.
  const fs::path good = dir / "good.rec";
  ASSERT_EQ(Game("--headless --frames 3 --prefs " + (dir / "p.sqlite").string() + " --record " + good.string())
                .exitCode,
            0);
  std::ifstream in(good);
  std::string start;
  std::getline(in, start);
  start += "\n";
  const std::string frame = "{\"dt\":0.016666668}\n";
  const BadRecording cases[] = {
      {"cut in the middle of a line", start + frame + "{\"dt\":0.01", ":3: cut short"},
      {"cut between lines", start + frame + frame, "cut short: no \"end\" line after frame 2"},
      {"frame count off", start + frame + "{\"end\":2}\n", "ends after 2 frames but holds 1"},
      {"another file", "{\"hello\":1}\n{\"end\":0}\n", ":1: not a recording"},
      {"empty", "", "empty"},
      {"negative step", start + "{\"dt\":-0.1}\n{\"end\":1}\n", "\"dt\" is a time step"},
      {"unknown event", start + "{\"dt\":0.1,\"input\":[[\"jump\",1,2]]}\n{\"end\":1}\n", "unknown event \"jump\""},
      {"event short of a value", start + "{\"dt\":0.1,\"input\":[[\"down\",1]]}\n{\"end\":1}\n",
       "event \"down\" takes 2 values"},
      {"lines after the end", start + "{\"end\":0}\n" + frame, "nothing may follow"},
      {"bad start", "{\"hackmireRecording\":1,\"start\":{\"seed\":-1}}\n{\"end\":0}\n", "\"seed\""},
      {"format given as a text", "{\"hackmireRecording\":\"1\",\"start\":{}}\n{\"end\":0}\n", ":1: not a recording"},
      // A stack overflow in the reading once; now the shape of a line is looked at before it is read.
      {"start nested two hundred thousand deep",
       "{\"hackmireRecording\":1,\"start\":" + std::string(200000, '[') + std::string(200000, ']') + "}\n{\"end\":0}\n",
       ":1: nested deeper than 32 levels"},
      {"frame nested too deep", start + "{\"dt\":0.1,\"input\":" + std::string(40, '[') + std::string(40, ']') + "}\n",
       ":2: nested deeper"},
      {"more values than a frame holds",
       start + "{\"dt\":0.1,\"input\":[0" + [] { std::string zeros; for (int i = 0; i < 150000; ++i) zeros += ",0"; return zeros; }() + "]}\n",
       ":2: more than 100000 values"},
      {"a line longer than any frame", start + "{\"dt\":0.1,\"x\":\"" + std::string(5 << 20, 'x') + "\"}\n{\"end\":1}\n",
       ":2: longer than any line"},
      {"screen larger than the renderer draws", Changed(start, "width", 65536) + "{\"end\":0}\n",
       "\"width\" must be a whole number 16..8192"},
      {"screen smaller than --size takes", Changed(start, "height", 15) + "{\"end\":0}\n", "\"height\""},
      {"blade past the last", Changed(start, "blade", 1000) + "{\"end\":0}\n", "\"blade\" must be a whole number -1.."},
  };
  for (const BadRecording& c : cases) {
    const fs::path file = dir / "bad.rec", state = dir / "never.json";
    std::ofstream(file, std::ios::trunc) << c.text;
    const RunResult r = Game("--headless --replay " + file.string() + " --state-out " + state.string());
    EXPECT_EQ(r.exitCode, 2) << c.what << ": " << r.output;
    EXPECT_THAT(r.output, ::testing::HasSubstr(c.expectedInMessage)) << c.what;
    EXPECT_FALSE(fs::exists(state)) << c.what << ": no frame may run";
  }
  const RunResult missing = Game("--headless --replay " + (dir / "none.rec").string());
  EXPECT_EQ(missing.exitCode, 2) << missing.output;
  // Opening a pipe would wait for a writer that never comes.
  const std::string pipe = (dir / "pipe").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const RunResult piped = Game("--headless --replay " + pipe);
  EXPECT_EQ(piped.exitCode, 2) << piped.output;
  EXPECT_THAT(piped.output, ::testing::HasSubstr("is not a regular file"));
  const RunResult seeded = Game("--headless --seed 4 --replay " + good.string());
  EXPECT_EQ(seeded.exitCode, 2) << seeded.output;
  EXPECT_THAT(seeded.output, ::testing::HasSubstr("leave out --seed"));
  const RunResult unwritable =
      Game("--headless --frames 3 --prefs " + (dir / "q.sqlite").string() + " --record " + (dir / "no/such.rec").string());
  EXPECT_EQ(unwritable.exitCode, 2) << unwritable.output;
  EXPECT_THAT(unwritable.output, ::testing::HasSubstr("cannot write the recording"));
}

}  // namespace
}  // namespace hm::test
