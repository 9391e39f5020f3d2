/*
 * Starts the game with a command line and checks its exit code, its printed output and the files
 * it leaves, mainly the JSON state account and the screenshots. Scripts and configurations are
 * written into the fixture's folder `dir` and passed by path. The store prefs.sqlite in that
 * folder outlives a run, so tests about saving fill it through a PrefStore in a scope of its own,
 * run the game, then open it again to compare. Exit code 2 marks a refused command line or input
 * file, 1 a failure met later. The last test calls RunGuarded in this process instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/StoreLock.h"
#include "progression/MissionCounters.h"
#include "support/app_run.h"

namespace hm::test {
namespace {

namespace fs = std::filesystem;

using AppRunTest = AppRunFixture;

TEST_F(AppRunTest, HeadlessRunWritesScreenshotAndState) {
  fs::path shot = dir / "shot.png", state = dir / "s.json";
  RunResult r = Run("--headless --frames 30 --scene Demo --screenshot " + shot.string() + "@20 --state-out " +
                    state.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(fs::exists(shot)) << r.output;
  std::string png = Read(shot);
  // The size check tells a real picture from an empty or broken-off file.
  ASSERT_GT(png.size(), 1000u);
  // A PNG file begins with the byte 0x89, so the letters of its signature start at index 1.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  auto j = nlohmann::json::parse(Read(state));
  // The account is written at the end of the run, so it tells frame 30 and not frame 20, where the
  // screenshot was taken.
  EXPECT_EQ(j["frame"], 30);
  EXPECT_EQ(j["scene"], "Demo");
  EXPECT_FLOAT_EQ(j["timeScale"].get<float>(), 1.0f);
  EXPECT_GT(j["objects"].get<int>(), 0);
  EXPECT_TRUE(j["labels"].is_object());
}

TEST_F(AppRunTest, ScriptedClickReachesTheButton) {
  // Each script line starts with its frame. Both clicks fall within the 15 frames, and a count of
  // 2 shows that they were taken as two presses and the # line was skipped.
  std::string script = Write("click.txt", "# press the demo button twice\n5 click btn_Click\n9 click btn_Click\n");
  fs::path state = dir / "s.json";
  RunResult r = Run("--headless --frames 15 --scene Demo --script " + script + " --state-out " + state.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto j = nlohmann::json::parse(Read(state));
  EXPECT_EQ(j["labels"]["txt_clicks"], "Clicks: 2");
}

// A fresh career's first game under a script that sweeps the field: its lesson launches one
// stickman at a time, the swipes cut them, each launch after the first cut brings a hint in the
// player's language, and no life is lost meanwhile.
TEST_F(AppRunTest, AFreshCareersFirstGameOpensWithALessonUnderAScript) {
  std::string sweeps;
  const int heights[] = {350, 500, 650, 800, 950};
  // One swipe starts every 6 frames from 90 to 396 and takes the next of the five heights: frame
  // 90 sweeps at 350, frame 96 at 500, and frame 120 is back at 350. A swipe lasts 4 frames, so it
  // ends before the next one starts.
  for (int i = 0, frame = 90; frame < 400; ++i, frame += 6) {
    const std::string y = std::to_string(heights[i % 5]);
    sweeps += std::to_string(frame) + " swipe 40 " + y + " 1880 " + y + " 4\n";
  }
  const std::string script = Write("sweeps.txt", sweeps);
  for (const char* lang : {"en", "ru"}) {
    SCOPED_TRACE(lang);
    const fs::path state = dir / (std::string(lang) + ".json");
    // Both languages run on the same store. Without this, the second run could find what the first
    // one saved and would no longer be a fresh career.
    fs::remove(dir / "prefs.sqlite");
    RunResult r = Run("--headless --scene \"Mode 1\" --seed 1 --frames 420 --lang " + std::string(lang) + " --script " +
                      script + " --state-out " + state.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto j = nlohmann::json::parse(Read(state));
    const auto& lesson = j["hud"]["tutorial"];
    EXPECT_TRUE(lesson["shown"].get<bool>());
    EXPECT_TRUE(lesson["running"].get<bool>());
    EXPECT_GE(lesson["cuts"].get<int>(), 1);
    // One stickman is up and not yet cut when the run ends: three cuts mean four launches. A
    // launch that did not wait would make the difference larger.
    EXPECT_EQ(lesson["launched"].get<int>(), lesson["cuts"].get<int>() + 1) << "each launch waits for the last cut";
    EXPECT_EQ(j["health"], 3);
    const std::string hint = lesson["hint"].get<std::string>();
    // This has to stop the test: against an empty hint, the Russian comparison below would pass
    // for any text on the label.
    ASSERT_FALSE(hint.empty()) << "a hint comes with each launch after the first cut";
    const std::string shown = j["labels"]["txtLessonHint"].get<std::string>();
    if (std::string(lang) == "ru") {
      // The account gives the hint in English in both languages, so a label that still equals it
      // was not translated. The Russian wording itself is not compared.
      EXPECT_NE(shown, hint) << "shown in Russian";
    } else {
      EXPECT_EQ(shown, hint);
    }
  }
}

TEST_F(AppRunTest, StateTellsTheLanguageTheCameraAndTheTranslatedPanels) {
  std::string script = Write("pause.txt", "10 click Pause_true\n");
  struct Case {
    const char* lang;
    const char* language;
    const char* title;
    const char* score;
  };
  // The title is a fixed label, while the score ends in a number, so the two cover a text with an
  // exact wording and one built while playing.
  for (const Case c : {Case{"ru", "ru", "ПАУЗА", "Очки:0"}, Case{"en", "en", "PAUSE", "Score:0"}}) {
    SCOPED_TRACE(c.lang);
    fs::path state = dir / (std::string("s_") + c.lang + ".json");
    RunResult r = Run(std::string("--headless --frames 20 --scene 1 --lang ") + c.lang + " --script " + script +
                      " --state-out " + state.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto j = nlohmann::json::parse(Read(state));
    EXPECT_EQ(j["language"], c.language);
    EXPECT_EQ(j["labels"]["Title"], c.title);
    EXPECT_EQ(j["labels"]["txt_score"], c.score);
    // The pause panel's three buttons each carry a "Glyph": one key per label.
    EXPECT_TRUE(j["labels"].contains("UI/p_Pause/Window/Reset/Glyph")) << j["labels"].dump();
    EXPECT_TRUE(j["labels"].contains("UI/p_Pause/Window/OpenMenu/Glyph")) << j["labels"].dump();
    // The play view at rest.
    EXPECT_FLOAT_EQ(j["camera"]["x"].get<float>(), 0.0f);
    EXPECT_FLOAT_EQ(j["camera"]["y"].get<float>(), 1.8f);
    EXPECT_FLOAT_EQ(j["camera"]["size"].get<float>(), 8.0f);
  }
}

TEST_F(AppRunTest, TwoScriptedFingersPinchTheDemoView) {
  // At 1920 x 1080 the view is 10 units high: the fingers spread from 200 to 400 pixels apart
  // about (800, 400), so the size halves and the world point under them stays put.
  std::string script = Write("pinch.txt",
                             "10 touch 0 700 400\n10 touch 1 900 400\n"
                             "11 touch 0 650 400\n11 touch 1 950 400\n"
                             "12 touch 0 600 400\n12 touch 1 1000 400\n"
                             "14 lift 0\n14 lift 1\n");
  fs::path state = dir / "s.json";
  RunResult r = Run("--headless --frames 20 --scene Demo --script " + script + " --state-out " + state.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto j = nlohmann::json::parse(Read(state));
  const float size = j["camera"]["size"].get<float>();
  // The size is half the height of the view: 10 units high is size 5, and fingers twice as far
  // apart halve it to 2.5.
  EXPECT_NEAR(size, 2.5f, 1e-4f);
  // The world point under (800, 400) before: (-160, -140) pixels from the centre at 108 px a unit.
  const float wx = -160.0f / 108, wy = -140.0f / 108;
  // Half the screen height over the size gives the pixels per unit after the pinch: 540 / 2.5 =
  // 216, twice the 108 from before.
  const float ppu = 540.0f / size;
  // The camera's position plus the fingers' offset from the screen centre gives the world point
  // under them. For x, -160 / 216 is about -0.74 and the point is at about -1.48, so the camera
  // must have moved from 0 to about -0.74.
  EXPECT_NEAR(j["camera"]["x"].get<float>() + (800 - 960) / ppu, wx, 1e-3f);
  EXPECT_NEAR(j["camera"]["y"].get<float>() + (400 - 540) / ppu, wy, 1e-3f);
}

TEST_F(AppRunTest, SameSeedAndScriptGiveTheSameState) {
  // With seed 7 the first stickman crosses the lower left of the field around frame 85: the two
  // swipes meet it there, so the runs have a cut to agree on, not only an untouched field.
  // The tap at frame 1 is the first touch a fresh career's first game waits for.
  std::string script =
      Write("s.txt", "1 tap 5 5\n82 swipe 250 150 520 200 6\n88 swipe 300 320 450 100 6\n100 tap 450 150\n");
  std::string states[2];
  // The store is not removed between the two runs, so they agree only if the first leaves nothing
  // behind that shows in the second's account.
  for (int i = 0; i < 2; ++i) {
    fs::path state = dir / ("s" + std::to_string(i) + ".json");
    RunResult r = Run("--headless --size 960x540 --frames 110 --seed 7 --scene 1 --script " + script + " --state-out " + state.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    states[i] = Read(state);
  }
  // The accounts are compared as text, so a difference in any field, or in the order of the
  // fields, fails the test.
  EXPECT_EQ(states[0], states[1]);
  const nlohmann::json account = nlohmann::json::parse(states[0]);
  const int score = account.at("score").get<int>();
  EXPECT_GT(score, 0) << "the swipes cut nothing, so the runs agree on an untouched field only";
  // Ties the label on the screen to the number in the account, which the comparison of the two
  // runs alone would not do.
  EXPECT_EQ(account.at("labels").at("txt_score"), "Score:" + std::to_string(score));
}

// A headless run draws only the frames it captures: whether a frame is drawn must change neither
// the game (scripted clicks land the same) nor how a captured frame looks.
TEST_F(AppRunTest, DrawingOnlyCapturedFramesChangesNeitherPlayNorPictures) {
  // The swipe, the pause at frame 30 and the resume at frame 34 all come before the captured frame
  // 40, so in the first run that picture depends on changes made during frames that were not
  // drawn.
  std::string script = Write("p.txt", "10 swipe 100 250 850 300 12\n30 click Pause_true\n34 click Pause_false\n");
  const std::string common = "--headless --size 480x270 --frames 45 --seed 5 --scene 1 --script " + script;
  fs::path lone = dir / "lone.png", loneState = dir / "lone.json";
  RunResult r = Run(common + " --screenshot " + lone.string() + "@40 --state-out " + loneState.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::string everyFrame;
  // Makes 41 screenshot options, for frames 0 to 40. The last is the same frame the first run
  // captures, which gives two pictures to compare.
  for (int frame = 0; frame <= 40; ++frame)
    everyFrame += " --screenshot " + (dir / ("f" + std::to_string(frame) + ".png")).string() + "@" + std::to_string(frame);
  fs::path allState = dir / "all.json";
  r = Run(common + everyFrame + " --state-out " + allState.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Read(loneState), Read(allState));
  const std::string picture = Read(lone);
  // Without this, two empty files would count as equal pictures below.
  ASSERT_GT(picture.size(), 1000u);
  // Compared inside EXPECT_TRUE so that a failure prints the message and not the bytes of two
  // pictures.
  EXPECT_TRUE(picture == Read(dir / "f40.png")) << "frame 40 differs when the frames before it were not drawn";
}

// One command line that must be refused. The strings built from paths in the run's folder are
// std::string, so each case owns its text; `what` is a literal that only labels failures. One test
// looks for expectedInMessage somewhere in the output, another takes it as the whole message after
// the "hackmire: " prefix.
struct BadRun {
  const char* what;
  std::string args;
  std::string expectedInMessage;
};

TEST_F(AppRunTest, BadArgumentsAndScriptsStopBeforeTheFirstFrame) {
  // The unknown command stands on the third line. The comment before it counts as a line too,
  // which is why the message must say bad.txt:3 and not 2.
  std::string badScript = Write("bad.txt", "0 down 10 10\n# fine so far\n3 jump 1 2\n");
  std::string badConfig = Write("bad.json", "{\"nope\": 1}");
  std::string badKey = Write("key.json", "{\"adAppKey\": \"abc\"}");
  // /dev/zero gives bytes without end, so its two cases come back only if the game refuses the
  // path instead of reading to the end. The swipe of 2000000000 frames is likewise turned down
  // although each of its numbers can be read.
  const BadRun cases[] = {
      {"unknown option", "--headless --wobble", "--wobble"},
      {"bad frame count", "--headless --frames many", "--frames"},
      {"bad script line", "--headless --frames 5 --script " + badScript, "bad.txt:3"},
      {"missing script", "--headless --frames 5 --script " + (dir / "none.txt").string(), "none.txt"},
      {"bad config", "--headless --frames 5 --config " + badConfig, "nope"},
      {"bad ad key", "--headless --frames 5 --config " + badKey,
       "key.json: \"adAppKey\" must be 48 lowercase hexadecimal characters (the one given: 3 characters)\n"},
      {"blade past the last", "--headless --frames 5 --blade 6", "--blade"},
      {"unknown scene", "--headless --frames 5 --scene Nowhere",
       "no scene \"Nowhere\"; the scenes are Menu, \"Mode 1\", Blades, Boards, Demo"},
      {"endless swipe", "--headless --frames 5 --script " + Write("swipe.txt", "0 swipe 0 0 1 1 2000000000\n"),
       "swipe.txt:1"},
      {"script from a device", "--headless --frames 5 --script /dev/zero", "/dev/zero"},
      {"config is a folder", "--headless --frames 5 --config " + dir.string(), dir.string()},
      {"config from a device", "--headless --frames 5 --config /dev/zero", "/dev/zero"},
      {"screen taller than a texture", "--headless --frames 5 --size 16x16384", "largest texture, 8192x8192"},
  };
  for (const BadRun& c : cases) {
    // The cases share this path and none may create it, so nothing has to be removed between them.
    fs::path state = dir / "never.json";
    RunResult r = Run(c.args + " --state-out " + state.string());
    EXPECT_EQ(r.exitCode, 2) << c.what << ": " << r.output;
    EXPECT_NE(r.output.find(c.expectedInMessage), std::string::npos) << c.what << ": " << r.output;
    EXPECT_FALSE(fs::exists(state)) << c.what << ": no frame may run";
  }
}

TEST_F(AppRunTest, AMistakenAdKeyStopsTheRunWithoutShowingTheKey) {
  // This text has 48 characters, the length a key must have, so it can be refused only for its
  // characters. The three-character key in the test above covers the wrong length.
  const std::string key = "secret-key-pasted-from-the-wrong-dashboard-page!";
  RunResult r = Run("--headless --frames 5 --config " + Write("key.json", "{\"adAppKey\": \"" + key + "\"}"));
  EXPECT_EQ(r.exitCode, 2) << r.output;
  // Looks for the first 8 characters only, so that a message quoting a shortened key fails as
  // well.
  EXPECT_EQ(r.output.find(key.substr(0, 8)), std::string::npos) << "key shown: " << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

TEST_F(AppRunTest, PipesAndFoldersThatWouldHoldUpTheRunStopItBeforeTheFirstFrame) {
  // Opening a pipe waits for a program at its other end; none ever comes here.
  const std::string pipe = (dir / "pipe").string();
  // mkfifo returns 0 on success and otherwise sets errno, which the failure message puts into
  // words.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno);
  const BadRun cases[] = {
      {"config", "--config " + pipe, "configuration \"" + pipe + "\" is not a regular file"},
      {"script", "--script " + pipe, "script \"" + pipe + "\" is not a regular file"},
      {"store", "--prefs " + pipe, "--prefs \"" + pipe + "\" is a pipe, not a regular file"},
      {"store in a folder's place", "--prefs " + dir.string(), "--prefs \"" + dir.string() + "\" is a folder, not a regular file"},
      {"screenshot", "--screenshot " + pipe + "@1", "--screenshot \"" + pipe + "\" is a pipe, not a regular file"},
      {"state account", "--state-out " + pipe, "--state-out \"" + pipe + "\" is a pipe, not a regular file"},
      {"recording", "--record " + pipe, "--record \"" + pipe + "\" is a pipe, not a regular file"},
  };
  const fs::path state = dir / "never.json";
  for (const BadRun& c : cases) {
    // The state account case brings its own --state-out. A second one would leave open which of
    // the two paths the game refused.
    const std::string stateOut = c.args.starts_with("--state-out") ? "" : " --state-out " + state.string();
    RunResult r = Run("--headless --frames 5 " + c.args + stateOut, 60);
    EXPECT_EQ(r.exitCode, 2) << c.what << ": " << r.output;
    // The whole output is compared, so a second line or a different wording fails too, unlike the
    // search in the test of bad arguments.
    EXPECT_EQ(r.output, "hackmire: " + c.expectedInMessage + "\n") << c.what;
    EXPECT_FALSE(fs::exists(state)) << c.what << ": no frame may run";
  }
  // A device is a fine place to throw an account away.
  RunResult r = Run("--headless --frames 5 --state-out /dev/null", 60);
  // /dev/null is not a regular file either, yet the run must succeed: outputs are refused for
  // being a pipe or a folder, not for being anything but a regular file.
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST_F(AppRunTest, VersionAndHelpTellTheGameAndItsScenes) {
  RunResult version = Run("--version");
  EXPECT_EQ(version.exitCode, 0) << version.output;
  // MatchesRegex must match the whole output, so nothing may be printed around the line. "Hackmire
  // 1.2.3" and "Hackmire 1.2.3+git45" both match, each with its line break.
  EXPECT_THAT(version.output, ::testing::MatchesRegex("Hackmire [0-9]+\\.[0-9]+\\.[0-9]+(\\+git[0-9]+)?\n"));
  RunResult help = Run("--help");
  EXPECT_EQ(help.exitCode, 0) << help.output;
  EXPECT_THAT(help.output, ::testing::HasSubstr("Menu, \"Mode 1\", Blades, Boards or Demo"));
}

TEST_F(AppRunTest, AnOptionErrorIsOneLineNamingTheOptionAndPointingAtHelp) {
  // Each pair holds the arguments and the word the error must name. They cover an unknown option,
  // values that do not fit, a value given to a switch, a screenshot without its @frame, an option
  // without its value and a word that is no option.
  const std::pair<const char*, const char*> cases[] = {
      {"--wobble", "--wobble"},           {"--frames many", "--frames"},     {"--size 3x3", "--size"},
      {"--headless=yes", "--headless"},   {"--screenshot shot.png", "--screenshot"}, {"--seed", "--seed"},
      {"stray", "stray"},
  };
  for (const auto& [args, option] : cases) {
    RunResult r = Run(args);
    EXPECT_EQ(r.exitCode, 2) << args << ": " << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << args << ": " << r.output;
    // With 0 as its start, rfind tries only the first position, so this asks whether the output
    // begins with the prefix.
    EXPECT_EQ(r.output.rfind("hackmire: ", 0), 0u) << args << ": " << r.output;
    EXPECT_NE(r.output.find(option), std::string::npos) << args << ": " << r.output;
    EXPECT_NE(r.output.find("--help"), std::string::npos) << args << ": " << r.output;
  }
}

/// How often `word` occurs in `text`.
int Count(const std::string& text, const std::string& word) {
  int n = 0;
  // The search goes on one character after each hit, so overlapping hits count: "aa" occurs twice
  // in "aaa". An empty word would be counted at every position, the end included.
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

TEST_F(AppRunTest, AScreenshotThatCannotBeWrittenFailsTheRunInOneLine) {
  fs::create_directories(dir / "folder");
  // Each reason is the system's own wording for the error. /dev/full can be opened but refuses
  // what is written to it, so that case covers an error that shows only while the picture is being
  // written.
  const struct {
    const char* what;
    std::string path;
    const char* reason;
  } cases[] = {
      {"missing folder", (dir / "missing" / "x.png").string(), "No such file or directory"},
      {"a folder as the target", (dir / "folder").string(), "Is a directory"},
      {"a full disk", "/dev/full", "No space left on device"},
      {"a name too long", (dir / (std::string(5030, 'a') + ".png")).string(), "File name too long"},
  };
  for (const auto& c : cases) {
    const fs::path good = dir / "good.png";
    // A picture left by the case before would satisfy the last check even if this run took none.
    fs::remove(good);
    RunResult r = Run("--headless --frames 3 --screenshot " + c.path + "@1 --screenshot " + good.string() + "@2");
    // The command line itself is accepted and the failure comes during the run, hence 1 and not 2.
    EXPECT_EQ(r.exitCode, 1) << c.what << ": " << r.output;
    // The word must appear once, so the failure is reported once. This works only as long as no
    // path in the cases contains the word.
    EXPECT_EQ(Count(r.output, "screenshot"), 1) << c.what << ": " << r.output;
    // The path is printed in full even when it has over 5000 characters, so a failing check shows
    // just the first 400 characters of the output.
    EXPECT_NE(r.output.find("hackmire: screenshot " + c.path + "@1 failed: " + c.reason + "\n"), std::string::npos)
        << c.what << ": " << r.output.substr(0, 400);
    EXPECT_TRUE(fs::exists(good)) << c.what << ": the run goes on and takes its other shots";
  }
}

TEST_F(AppRunTest, TheLargestScreenDrawsItsMenu) {
  for (const char* scene : {"0"}) {
    fs::path shot = dir / ("big" + std::string(scene) + ".png");
    // 8192 is the limit named when 16x16384 is refused above, so this checks that the limit itself
    // is still accepted.
    RunResult r = Run("--headless --size 8192x8192 --frames 3 --scene " + std::string(scene) + " --screenshot " +
                      shot.string() + "@2");
    EXPECT_EQ(r.exitCode, 0) << scene << ": " << r.output;
    EXPECT_TRUE(fs::exists(shot)) << scene;
  }
}

TEST_F(AppRunTest, ASecondGameOnTheSameStoreStopsBeforeItsFirstFrame) {
  hm::StoreLock firstGame;
  std::string error;
  const std::string store = (dir / "prefs.sqlite").string();
  // This process plays the part of the first game: it keeps the lock while the child process
  // starts on the same store.
  ASSERT_TRUE(firstGame.Acquire(store, error)) << error;
  fs::path state = dir / "never.json";
  RunResult r = Run("--headless --frames 5 --state-out " + state.string());
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_EQ(r.output, "hackmire: another copy of the game is using " + store + "; close it first\n");
  EXPECT_FALSE(fs::exists(state));

  // The same arguments must now succeed, which shows that the held lock alone caused the refusal.
  firstGame.Release();
  r = Run("--headless --frames 5 --state-out " + state.string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST_F(AppRunTest, AnOutputOntoTheStoreUnderAnyNameStopsTheRunAndKeepsTheCareer) {
  const fs::path store = dir / "prefs.sqlite";
  struct Case {
    const char* what;
    const char* option;    ///< the output, its file put in as %s
    const char* name;      ///< the output's file in the run's folder
    const char* leadsTo;   ///< what that name is made to be: the store's own name or one beside it
    char how;              ///< '=' the very name, 'h' a hard link, 's' a symbolic link
  };
  // With '=' the name already is the target or reaches it through the folder link `up`; with 'h'
  // and 's' the loop makes the link. The cases cover the store, its log and its lock file.
  const Case cases[] = {
      {"state account on the store", "--state-out %s", "prefs.sqlite", "prefs.sqlite", '='},
      {"recording on a hard link", "--record %s", "hard.rec", "prefs.sqlite", 'h'},
      {"screenshot through a symbolic link", "--screenshot %s@1", "shot.png", "prefs.sqlite", 's'},
      {"state account on the log", "--state-out %s", "prefs.sqlite-wal", "prefs.sqlite-wal", '='},
      {"state account on the lock", "--state-out %s", "lock.json", "prefs.sqlite.lock", 'h'},
      {"recording through a folder that leads back", "--record %s", "up/prefs.sqlite", "prefs.sqlite", '='},
  };
  // Must exist before the loop, since the last case reaches the store as up/prefs.sqlite.
  fs::create_directory_symlink(dir, dir / "up");
  for (const Case& c : cases) {
    // Each case starts from a newly written store, so damage done in one case cannot show up in
    // the next.
    fs::remove(store);
    {
      PrefStore prefs;
      ASSERT_TRUE(prefs.Open(store.string()));
      prefs.SetInt("exp", 5000);
      ASSERT_TRUE(prefs.Save());
    }
    {
      hm::StoreLock lock;  // makes the lock file, so that a link can be made to it
      std::string ignored;
      ASSERT_TRUE(lock.Acquire(store.string(), ignored));
    }
    const fs::path target = dir / c.leadsTo, name = dir / c.name;
    // SQLite normally deletes its log when the last connection closes, so that target may be
    // missing here. An empty file gives the case something to protect and to compare.
    if (!fs::exists(target)) std::ofstream(target) << "";
    const std::string before = Read(target);
    // For '=' the name is the target itself, and removing it would delete the very file under
    // test.
    if (c.how != '=') fs::remove(name);
    if (c.how == 'h') fs::create_hard_link(target, name);
    if (c.how == 's') fs::create_symlink(target, name);
    char option[512];
    // The case's option is the format, with the file's path in place of %s. The buffer takes 511
    // characters, so the run's folder must have a path short enough to fit.
    std::snprintf(option, sizeof option, c.option, name.c_str());
    RunResult r = Run("--headless --frames 3 " + std::string(option));
    EXPECT_EQ(r.exitCode, 2) << c.what << ": " << r.output;
    EXPECT_THAT(r.output, ::testing::HasSubstr("where the game keeps its progress")) << c.what;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << c.what << ": " << r.output;
    // Checks the bytes of the target, which may be the log or the lock. The checks after it open
    // the store and read the career back, so a store that was replaced or emptied is noticed as
    // well.
    EXPECT_EQ(Read(target), before) << c.what << ": written over";
    PrefStore prefs;
    EXPECT_TRUE(prefs.Open(store.string())) << c.what;
    EXPECT_EQ(prefs.GetInt("exp"), 5000) << c.what << ": the career is gone";
    // Takes away the link made for this case and leaves its target; for '=' there is no link to
    // remove.
    if (c.how != '=') fs::remove(name);
  }
  // A store the run is yet to make is just as much the store.
  fs::remove(store);
  // There is no file yet to recognise as the store, so here the two paths can be matched only by
  // name.
  RunResult fresh = Run("--headless --frames 3 --state-out " + store.string());
  EXPECT_EQ(fresh.exitCode, 2) << fresh.output;
  // The refusal must also come before the game creates its store.
  EXPECT_FALSE(fs::exists(store));
}

TEST_F(AppRunTest, AGameOverAHeldStoreCouldNotTakeIsThereAtTheNextStart) {
  const fs::path store = dir / "prefs.sqlite";
  {
    PrefStore prefs;
    ASSERT_TRUE(prefs.Open(store.string()));
    prefs.SetInt("exp", 1000);
    ASSERT_TRUE(prefs.Save());
  }
  // A few cuts score, then three stickmen get through: the game over saves a higher experience
  // while another program holds the store, to the end of the run.
  std::string script;
  // Makes 70 swipes, at frames 60 to 888, each lasting 10 of the 12 frames to the next. The
  // heights vary between 100 and 300: at frame 60 the swipe starts at 100 + 420 % 200 = 120 and
  // ends at 300 - 300 % 200 = 200. After the last one nothing is cut any more, so the game can end
  // within the 2400 frames.
  for (int frame = 60; frame < 900; frame += 12)
    script += std::to_string(frame) + " swipe 0 " + std::to_string(100 + frame * 7 % 200) + " 640 " +
              std::to_string(300 - frame * 5 % 200) + " 10\n";
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes SQLite's write lock at once instead of at the first write. The game can still
  // read the experience of 1000 but cannot save while this transaction is open.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  RunResult held = Run("--headless --size 640x360 --scene 1 --seed 4 --frames 2400 --script " + Write("cuts.txt", script));
  // Closing rolls back the open transaction and frees the write lock, which the next run needs to
  // store the result.
  sqlite3_close(other);
  EXPECT_EQ(held.exitCode, 0) << held.output;
  // A store that cannot be written does not fail the run: it ends with 0 and tells the player when
  // the result will be saved.
  EXPECT_THAT(held.output, ::testing::HasSubstr("saved at the next start")) << held.output;

  const fs::path state = dir / "s.json";
  // Two frames are too few for another game over, so a higher experience can only come from the
  // game before.
  RunResult next = Run("--headless --frames 2 --state-out " + state.string());
  ASSERT_EQ(next.exitCode, 0) << next.output;
  const auto account = nlohmann::json::parse(Read(state));
  EXPECT_GT(account["game"]["exp"].get<int>(), 1000) << "the game over's experience was lost";
  // Exactly 1: the kept game over must be neither lost nor counted twice.
  EXPECT_EQ(account["missions"]["countMode_1"], 1);
}

// Where a run without --prefs finds the player's store: $XDG_DATA_HOME/hackmire/prefs.sqlite.
class PlayersStoreTest : public AppRunFixture {
 protected:
  fs::path Data() const { return dir / "data"; }
  std::string Store() const { return (Data() / "hackmire" / "prefs.sqlite").string(); }
  /// The game with HOME and XDG_DATA_HOME inside the run's folder, and no --prefs.
  RunResult RunWithoutPrefs(const std::string& args, const std::string& env = "") {
    // These assignments stand before the command, so the shell sets them for this one run. `env`
    // is joined on directly and must end with a space when it is not empty.
    return RunShell(env + "HOME=" + dir.string() + " XDG_DATA_HOME=" + Data().string() + " " + HACKMIRE_BINARY + " " +
                    args);
  }
  // Returning closes the store, so the game can open it afterwards. A failed ASSERT here leaves
  // only this helper, not the test that called it.
  void StoreCareer() {
    hm::PrefStore prefs;
    // Open must also create the missing folder: the throwaway store test has just checked that
    // data/hackmire is not there.
    ASSERT_TRUE(prefs.Open(Store()));
    prefs.SetInt("coins", 777);
    prefs.SetInt("exp", 1000);
    ASSERT_TRUE(prefs.Save());
  }
  // A missing "coins" makes get<int>() throw instead of giving 0, so a check for 0 coins cannot
  // pass on an incomplete account.
  int StateCoins(const fs::path& state) { return nlohmann::json::parse(Read(state))["game"]["coins"].get<int>(); }
};

TEST_F(PlayersStoreTest, AHeadlessRunWithoutPrefsPlaysOnAThrowawayStore) {
  // No store yet: none is made, nor its folder.
  const fs::path state = dir / "s.json";
  RunResult r = RunWithoutPrefs("--headless --frames 5 --state-out " + state.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_FALSE(fs::exists(Data() / "hackmire"));

  // A career in the player's store, and the player's game holding it: a headless run still
  // starts, reads nothing of it, and its game over (three stickmen get through) writes nothing.
  StoreCareer();
  const std::string before = Read(Store());
  // Held to the end of the test. A headless run that tried to take the player's store would be
  // stopped by this lock, as in the test of a second game.
  hm::StoreLock playersGame;
  std::string error;
  ASSERT_TRUE(playersGame.Acquire(Store(), error)) << error;
  r = RunWithoutPrefs("--headless --size 640x360 --scene 1 --frames 1200 --state-out " + state.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The stored career has 777 coins, so 0 shows that the run began from an empty store.
  EXPECT_EQ(StateCoins(state), 0) << "the player's coins were read";
  EXPECT_EQ(Read(Store()), before) << "the player's store was changed";
}

TEST_F(PlayersStoreTest, AWindowRunWithoutPrefsKeepsThePlayersStore) {
  StoreCareer();
  const fs::path state = dir / "s.json";
  // A window's drawing drivers keep allocations to the process end, which the leak check
  // would report as the game's.
  RunResult r = RunWithoutPrefs("--frames 3 --state-out " + state.string(), "ASAN_OPTIONS=detect_leaks=0 ");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The opposite of the headless run: with a window, the 777 coins must be read from the player's
  // store.
  EXPECT_EQ(StateCoins(state), 777);
}

TEST_F(AppRunTest, GameOverInAPlaySceneStartedDirectlyKeepsTheStoredCounters) {
  const std::string store = (dir / "prefs.sqlite").string();
  const std::vector<std::string> counters = {"countAllAnnihilation", "countSaveLive", "countSliceHead",
                                             "countSliceHeadOfBlade_1", "countMode_1", "countSliceArm",
                                             "countBlueSlice", "countSaveLifeGhost", "countOutlastWave",
                                             "countSliceHeadOfBlade_3", "countSawUse"};
  {
    hm::PrefStore prefs;
    ASSERT_TRUE(prefs.Open(store));
    // All counters start at the same value above zero, so both a reset and a stray increase would
    // show.
    for (const std::string& key : counters) prefs.SetInt(key, 50);
    prefs.SetInt("exp", 1000);
    ASSERT_TRUE(prefs.Save());
  }
  // No input: three stickmen get through and the game ends well before this.
  RunResult r = Run("--headless --size 640x360 --scene 1 --frames 1200");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  hm::PrefStore prefs;
  ASSERT_TRUE(prefs.Open(store));
  // The game counter must go from 50 to 51. It proves that the game over was saved; otherwise the
  // unchanged counters below would prove nothing.
  EXPECT_EQ(prefs.GetInt("countMode_1"), 51) << "no game over was saved";
  for (const std::string& key : counters) {
    if (key != "countMode_1") {
      EXPECT_EQ(prefs.GetInt(key), 50) << key;
    }
  }
  // Nothing is cut in this run, so the experience may stay at 1000, but it must not fall.
  EXPECT_GE(prefs.GetInt("exp"), 1000);
}

TEST_F(AppRunTest, CountersStoredAtTheirTopStayThereThroughPlay) {
  const std::string store = (dir / "prefs.sqlite").string();
  {
    hm::PrefStore prefs;
    ASSERT_TRUE(prefs.Open(store));
    // At INT32_MAX a plain increase by one would overflow, so each counter has to stop at its top.
    for (const auto& counter : hm::MissionCounters::All()) prefs.SetInt(counter.name, INT32_MAX);
    prefs.SetInt("countMis", INT32_MAX);
    ASSERT_TRUE(prefs.Save());
  }
  // The bot goes from the menu into games with mission cards: cuts, heads, arms, blue waves,
  // lives lost, saws and game overs raise every counter, and the full counters complete missions.
  const fs::path state = dir / "s.json";
  // The fixed seed gives the bot the same games each time, so the run keeps reaching the events
  // that raise the counters.
  RunResult r = Run("--headless --autoplay --seed 4 --frames 5400 --state-out " + state.string());
  ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 2000);
  const auto account = nlohmann::json::parse(Read(state));
  for (const auto& counter : hm::MissionCounters::All()) {
    // Counters marked Kept::Never are filled above like the others, but the account is not held to
    // the stored value for them.
    if (counter.kept == hm::MissionCounters::Kept::Never) continue;
    EXPECT_EQ(account["missions"][counter.name], INT32_MAX) << counter.name;
  }
  // The completed missions are stored under the key "countMis" and told in the account under this
  // name.
  EXPECT_EQ(account["game"]["countCompleteMissions"], INT32_MAX);
}

TEST(RunGuardedTest, AnEscapingErrorIsOneLineAndExitCodeOne) {
  struct Case {
    const char* what;
    int (*run)(int, char**);
    int exitCode;
    std::string line;
  };
  // A lambda without captures converts to the plain function pointer in Case. The two that only
  // throw need `-> int`, since their return type would otherwise be void. The line break inside
  // the first error's text must come out as a space, which keeps the report on one line.
  const Case cases[] = {
      {"returns", [](int, char**) { return 2; }, 2, ""},
      {"throws a standard error",
       [](int, char**) -> int { throw std::runtime_error("disk\nfell off"); }, 1,
       "hackmire: stopped by an unexpected error: disk fell off\n"},
      {"throws something else", [](int, char**) -> int { throw 42; }, 1,
       "hackmire: stopped by an unexpected error\n"},
  };
  for (const Case& c : cases) {
    // Capturing must start before the call and is ended by GetCapturedStderr, so each case sees
    // only its own output.
    testing::internal::CaptureStderr();
    // No arguments are needed, since none of the functions in the cases looks at them.
    int code = hm::RunGuarded(0, nullptr, c.run);
    EXPECT_EQ(code, c.exitCode) << c.what;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line) << c.what;
  }
}

}  // namespace
}  // namespace hm::test
