/*
 * Checks how timed lines of input text become frame-stamped events, and how bad text or files are
 * refused with an exact message. Small builders make the expected events, and a collector reads a
 * parsed script back frame by frame so that whole event lists can be compared. Tables of one-line
 * scripts cover the grammar and its errors, while longer tests cover ordering, interpolation,
 * carried positions and size limits. The tests at the end go through real files in a temporary
 * directory that the fixture creates before each test and removes after it.
 */
#include "platform/automation/InputScript.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hm::test {
namespace {

using Kind = ScriptEvent::Kind;

// The default line of 1 suits one-line scripts. Tests with longer scripts must pass the source
// line, because it is part of what they expect of each event.
ScriptEvent Ev(Kind kind, int frame, float x = 0, float y = 0, int line = 1) {
    ScriptEvent event;
    event.kind = kind;
    event.frame = frame;
    event.x = x;
    event.y = y;
    event.line = line;
    return event;
}

ScriptEvent Named(Kind kind, int frame, std::string name, int line = 1) {
    ScriptEvent event = Ev(kind, frame, 0, 0, line);
    event.name = std::move(name);
    return event;
}

// Takes the line without a default, unlike the other builders, since touch tests depend on which
// source line produced each event.
ScriptEvent Touch(Kind kind, int frame, int id, float x, float y, int line) {
    ScriptEvent event = Ev(kind, frame, x, y, line);
    event.touchId = id;
    return event;
}

// Walks from frame 0 to LastFrame and keeps the order within each frame, so a comparison checks
// play order as well as content. An empty script reports -1 and the loop does not run. It makes
// one lookup per frame, so scripts passed here should use small frame numbers.
std::vector<ScriptEvent> All(const InputScript& script) {
    std::vector<ScriptEvent> all;
    for (int frame = 0; frame <= script.LastFrame(); ++frame) {
        for (ScriptEvent& event : script.EventsAt(frame)) all.push_back(std::move(event));
    }
    return all;
}

struct GoodCase {
    std::string text;
    std::vector<ScriptEvent> events;
};

// Covers each verb in its simplest form, plus tabs, repeated spaces, a trailing carriage return
// and a trailing comment. Key names are matched without regard to case and come back in one fixed
// spelling: "h" gives "H", and "left   shift" gives "Left Shift". A tap expands to two events, so
// "7 tap 100 200" presses on frame 7 and releases on frame 8 at the same point.
TEST(InputScriptTest, GoodLinesGiveTheirEvents) {
    const std::vector<GoodCase> cases = {
        {"0 down 10 20", {Ev(Kind::PointerDown, 0, 10, 20)}},
        {"3 move 1.5 -2.25", {Ev(Kind::PointerMove, 3, 1.5f, -2.25f)}},
        {"4 up", {Ev(Kind::PointerUp, 4)}},
        {"\t2\tdown  5\t6  ", {Ev(Kind::PointerDown, 2, 5, 6)}},
        {"5 down 1 2\r", {Ev(Kind::PointerDown, 5, 1, 2)}},
        {"7 tap 100 200", {Ev(Kind::PointerDown, 7, 100, 200), Ev(Kind::PointerUp, 8, 100, 200)}},
        {"1 click playButton", {Named(Kind::Click, 1, "playButton")}},
        {"0 key F", {Named(Kind::Key, 0, "F")}},
        {"0 key h", {Named(Kind::Key, 0, "H")}},
        {"0 key escape", {Named(Kind::Key, 0, "Escape")}},
        {"0 key SPACE", {Named(Kind::Key, 0, "Space")}},
        {"0 key return", {Named(Kind::Key, 0, "Return")}},
        {"0 key Left", {Named(Kind::Key, 0, "Left")}},
        {"0 key 7", {Named(Kind::Key, 0, "7")}},
        {"0 key f12", {Named(Kind::Key, 0, "F12")}},
        {"0 key left   shift", {Named(Kind::Key, 0, "Left Shift")}},
        {"9 quit", {Ev(Kind::Quit, 9)}},
        {"2 touch 3 40 50", {Touch(Kind::TouchDown, 2, 3, 40, 50, 1)}},
        {"0 down 1 2 # press\n", {Ev(Kind::PointerDown, 0, 1, 2)}},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.text);
        InputScript script;
        std::string error;
        // ASSERT leaves the whole test at the first script that fails to parse, so the cases after
        // it do not run. The trace above tells which text it was.
        ASSERT_TRUE(script.Parse(c.text, "s.txt", error)) << error;
        EXPECT_EQ(All(script), c.events);
        EXPECT_EQ(error, "");
    }
}

// The error is compared as a whole string, so any change to the wording, the quoting or the line
// number in a message has to be made here too.
struct BadCase {
    std::string text;
    std::string error;
};

// Line numbers count blank and comment lines, and the first faulty line is the one reported. Verbs
// are case-sensitive, unlike key names. The frame limit applies to the last frame an action
// reaches: a swipe of 1000 steps from 2147483000 would release on 2147484001, past 2147483647. A
// swipe of 2000000000 steps from frame 0 would still fit in that range, so the limit on N has to
// refuse it.
TEST(InputScriptTest, BadLinesReportTheLineAndTheProblem) {
    const std::vector<BadCase> cases = {
        {"0 down 1 2\n1 jump 3", "s.txt:2: unknown verb \"jump\""},
        {"0 Down 1 2", "s.txt:1: unknown verb \"Down\""},
        {"# intro\n-1 down 1 2", "s.txt:2: frame must be a non-negative whole number, got \"-1\""},
        {"x down 1 2", "s.txt:1: frame must be a non-negative whole number, got \"x\""},
        {"1.5 down 1 2", "s.txt:1: frame must be a non-negative whole number, got \"1.5\""},
        {"99999999999 quit", "s.txt:1: frame 99999999999 is too large (at most 2147483647)"},
        {"\n\n12", "s.txt:3: missing verb after frame 12"},
        {"1\n2\n3\n4\n5\n6\n7 swipe 1 2 3 4", "s.txt:1: missing verb after frame 1"},
        {"# a\n\n# b\n\n\n\n7 swipe 1 2 3 4", "s.txt:7: swipe needs 5 numbers (X1 Y1 X2 Y2 N), got 4"},
        {"0 swipe 1 2 3 4 5 6", "s.txt:1: swipe needs 5 numbers (X1 Y1 X2 Y2 N), got 6"},
        {"0 swipe 1 2 3 4 0", "s.txt:1: swipe N must be a whole number of at least 1, got \"0\""},
        {"0 swipe 1 2 3 4 2.5", "s.txt:1: swipe N must be a whole number of at least 1, got \"2.5\""},
        {"0 swipe 1 q 3 4 5", "s.txt:1: swipe Y1 must be a number, got \"q\""},
        {"0 down 1", "s.txt:1: down needs 2 numbers (X Y), got 1"},
        {"0 move 1 2 3", "s.txt:1: move needs 2 numbers (X Y), got 3"},
        {"0 tap abc 2", "s.txt:1: tap X must be a number, got \"abc\""},
        {"0 down nan 2", "s.txt:1: down X must be a number, got \"nan\""},
        {"0 down 1 inf", "s.txt:1: down Y must be a number, got \"inf\""},
        {"0 up 1 2", "s.txt:1: up takes no arguments, got 2"},
        {"0 quit now", "s.txt:1: quit takes no arguments, got 1"},
        {"0 click", "s.txt:1: click needs 1 name (NAME), got 0"},
        {"0 click a b", "s.txt:1: click needs 1 name (NAME), got 2"},
        {"0 key", "s.txt:1: key needs a key name (NAME)"},
        {"0 key Jump", "s.txt:1: unknown key \"Jump\""},
        {"0 touch 1 2", "s.txt:1: touch needs 3 numbers (ID X Y), got 2"},
        {"0 touch -1 2 3", "s.txt:1: touch ID must be a non-negative whole number, got \"-1\""},
        {"0 lift", "s.txt:1: lift needs 1 number (ID), got 0"},
        {"0 lift x", "s.txt:1: lift ID must be a non-negative whole number, got \"x\""},
        {"0 touch 1 5 5\n1 lift 1\n2 lift 1", "s.txt:3: lift 1: touch 1 is not down at frame 2"},
        // Play order, not line order, decides whether the touch is down yet.
        {"5 touch 2 5 5\n1 lift 2", "s.txt:2: lift 2: touch 2 is not down at frame 1"},
        {"2147483647 tap 1 1", "s.txt:1: tap runs past frame 2147483647"},
        {"2147483000 swipe 0 0 1 1 1000", "s.txt:1: swipe runs past frame 2147483647"},
        {"2147483647 click ok", "s.txt:1: click runs past frame 2147483647"},
        {"0 swipe 0 0 1 1 2000000000", "s.txt:1: swipe N must be at most 5000, got \"2000000000\""},
        {"0 swipe 0 0 1 1 5001", "s.txt:1: swipe N must be at most 5000, got \"5001\""},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.text);
        InputScript script;
        std::string error;
        // EXPECT lets the loop go on, so one run shows every failing case.
        EXPECT_FALSE(script.Parse(c.text, "s.txt", error));
        EXPECT_EQ(error, c.error);
        // Some cases start with a valid line, such as "0 down 1 2" before the unknown verb, so
        // this also shows that no events are kept from the good part of a refused script.
        EXPECT_TRUE(script.Empty());
    }
}

// With N = 4 each step moves x by (40 - 0) / 4 = 10 and y by (20 - 100) / 4 = -20. The press is on
// frame 10, the moves on 11 to 14, and the release on 10 + 4 + 1 = 15, one frame after arrival.
TEST(InputScriptTest, SwipeMovesEvenlyOneStepAFrameAndReleasesAfterArriving) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("10 swipe 0 100 40 20 4", "s.txt", error)) << error;
    EXPECT_EQ(All(script), (std::vector<ScriptEvent>{
                               Ev(Kind::PointerDown, 10, 0, 100),
                               Ev(Kind::PointerMove, 11, 10, 80),
                               Ev(Kind::PointerMove, 12, 20, 60),
                               Ev(Kind::PointerMove, 13, 30, 40),
                               Ev(Kind::PointerMove, 14, 40, 20),
                               Ev(Kind::PointerUp, 15, 40, 20),
                           }));
    EXPECT_EQ(script.LastFrame(), 15);
    EXPECT_TRUE(script.EventsAt(9).empty());
    EXPECT_TRUE(script.EventsAt(16).empty());
}

// Seven steps between these values do not divide evenly in floating point, so adding up steps
// could miss the target by a rounding error. The comparison is therefore exact and has no
// tolerance.
TEST(InputScriptTest, SwipeEndsExactlyOnItsTargetWhateverTheRounding) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("0 swipe 0.1 0.7 1000.3 -3.9 7", "s.txt", error)) << error;
    // The last move falls on start frame plus N, here 0 + 7. The release comes on frame 8, so this
    // frame holds a single event.
    std::vector<ScriptEvent> arrival = script.EventsAt(7);
    ASSERT_EQ(arrival.size(), 1u);
    EXPECT_EQ(arrival[0].x, 1000.3f);
    EXPECT_EQ(arrival[0].y, -3.9f);
}

TEST(InputScriptTest, CommentsAndBlankLinesAreIgnored) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("# whole line\n"
                             "\n"
                             "   \t \n"
                             "2 key S # rest of line\n"
                             "    # indented comment\n"
                             "3 quit#no space before it\n",
                             "s.txt", error))
        << error;
    EXPECT_EQ(All(script), (std::vector<ScriptEvent>{Named(Kind::Key, 2, "S", 4), Ev(Kind::Quit, 3, 0, 0, 6)}));
}

// A script with no events is a successful parse, not an error. Its LastFrame is -1, which keeps it
// distinct from a script that ends on frame 0.
TEST(InputScriptTest, OnlyCommentsMakesAnEmptyScript) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("# nothing yet\n\n", "s.txt", error)) << error;
    EXPECT_TRUE(script.Empty());
    EXPECT_EQ(script.LastFrame(), -1);
    EXPECT_TRUE(script.EventsAt(0).empty());
}

TEST(InputScriptTest, OutOfOrderLinesPlayInFrameThenLineOrder) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("5 quit\n"
                             "1 tap 1 1\n"   // its release lands on frame 2, after line 4's press
                             "0 key D\n"
                             "2 down 9 9\n"
                             "2 key A\n",
                             "s.txt", error))
        << error;
    EXPECT_EQ(All(script), (std::vector<ScriptEvent>{
                               Named(Kind::Key, 0, "D", 3),
                               Ev(Kind::PointerDown, 1, 1, 1, 2),
                               Ev(Kind::PointerUp, 2, 1, 1, 2),
                               Ev(Kind::PointerDown, 2, 9, 9, 4),
                               Named(Kind::Key, 2, "A", 5),
                               Ev(Kind::Quit, 5, 0, 0, 1),
                           }));
    EXPECT_EQ(script.LastFrame(), 5);
}

TEST(InputScriptTest, TouchGoesDownOnceThenMovesAndLiftsWhereItLastWas) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("3 lift 1\n"
                             "2 touch 1 30 30\n"
                             "0 touch 1 10 10\n"
                             "1 touch 2 50 50\n"
                             "4 touch 1 70 70\n",  // a new touch with a reused id
                             "s.txt", error))
        << error;
    EXPECT_EQ(All(script), (std::vector<ScriptEvent>{
                               Touch(Kind::TouchDown, 0, 1, 10, 10, 3),
                               Touch(Kind::TouchDown, 1, 2, 50, 50, 4),
                               Touch(Kind::TouchMove, 2, 1, 30, 30, 2),
                               Touch(Kind::TouchUp, 3, 1, 30, 30, 1),
                               Touch(Kind::TouchDown, 4, 1, 70, 70, 5),
                           }));
}

// The up line has no coordinates of its own. It takes 3, 4 from the move and not 1, 2 from the
// press.
TEST(InputScriptTest, PointerUpCarriesTheLastPointerPosition) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("0 down 1 2\n1 move 3 4\n2 up", "s.txt", error)) << error;
    EXPECT_EQ(script.EventsAt(2), (std::vector<ScriptEvent>{Ev(Kind::PointerUp, 2, 3, 4, 3)}));
}

// A click is stored as one event on its own frame, yet LastFrame is one higher to leave room for
// the release. LastFrame can therefore be later than the frame of the last stored event.
TEST(InputScriptTest, LastFrameCoversTheReleaseOfAFinalClick) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("4 click shopButton", "s.txt", error)) << error;
    EXPECT_EQ(script.LastFrame(), 5);
}

// The second script starts with a valid line, so this fails if Parse changes the stored events
// before the whole text has been accepted.
TEST(InputScriptTest, FailedParseKeepsTheEventsAlreadyLoaded) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("1 key F", "s.txt", error)) << error;
    EXPECT_FALSE(script.Parse("0 down 1 2\n2 bogus", "s.txt", error));
    EXPECT_EQ(All(script), (std::vector<ScriptEvent>{Named(Kind::Key, 1, "F")}));
    EXPECT_EQ(script.LastFrame(), 1);
}

TEST(InputScriptTest, ScriptsExpandingPastTheEventLimitAreRefusedAtTheLineThatCrossesIt) {
    // Each full-length swipe is a down, 5000 moves and an up.
    const size_t perSwipe = InputScript::kMaxSwipeSteps + 2;
    // Division rounds down to the number of whole swipes that fit. With limits of 5000 steps and
    // 1000000 events that is 199 swipes of 5002 events, 995398 in all; one more would make
    // 1000400.
    const size_t fitting = InputScript::kMaxEvents / perSwipe;
    std::string text;
    for (size_t i = 0; i < fitting; ++i) text += "0 swipe 0 0 1 1 5000\n";
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(text, "s.txt", error)) << error;
    EXPECT_EQ(script.Events().size(), fitting * perSwipe);

    // The comment line takes up a line but adds no events, so the swipe that crosses the limit is
    // on line fitting + 2, which is 201 with those numbers.
    text += "# one more does not fit\n0 swipe 0 0 1 1 5000\n";
    EXPECT_FALSE(script.Parse(text, "s.txt", error));
    EXPECT_EQ(error, "s.txt:" + std::to_string(fitting + 2) + ": the script holds more than 1000000 events");
    EXPECT_EQ(script.Events().size(), fitting * perSwipe) << "the loaded script must stay as it was";
}

// Gives each test its own directory. The name joins the test name and the process id, so tests
// running at the same time in separate processes do not share files.
class InputScriptFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              (std::string("hm_input_script_") + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Binary mode keeps "\r\n" and "\n" exactly as given. The stream is a temporary, so the file
    // is flushed and closed before the path is returned and can be loaded at once.
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path dir;
};

TEST_F(InputScriptFileTest, LoadsAFileAndNamesItInErrors) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Load(Write("good.txt", "0 tap 5 5\r\n1 quit\r\n"), error)) << error;
    EXPECT_EQ(script.LastFrame(), 1);
    // Frame 1 holds both the release of the tap from frame 0 and the quit.
    EXPECT_EQ(script.EventsAt(1).size(), 2u);

    std::string bad = Write("bad.txt", "0 quit\n1 jump\n");
    EXPECT_FALSE(script.Load(bad, error));
    EXPECT_EQ(error, bad + ":2: unknown verb \"jump\"");
}

// Checks only that the quoted path appears in the message, and leaves the rest of the wording
// free. A missing file and a directory are both covered.
TEST_F(InputScriptFileTest, UnreadableFileIsAnErrorNamingIt) {
    for (const std::string& path : {(dir / "missing.txt").string(), dir.string()}) {
        SCOPED_TRACE(path);
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.Load(path, error));
        EXPECT_NE(error.find("\"" + path + "\""), std::string::npos) << error;
        EXPECT_TRUE(script.Empty());
    }
}

// The checks have to come before any reading: /dev/zero has no end, so reading it to the end would
// not finish.
TEST_F(InputScriptFileTest, OnlyRegularFilesOfASaneSizeAreRead) {
    std::string huge = (dir / "huge.txt").string();
    {
        // The content is a valid script, so the refusal can't come from a parse error.
        std::ofstream(huge) << "0 quit\n";
    }
    // Sparse, so the test writes nothing; the size alone must refuse it.
    std::filesystem::resize_file(huge, InputScript::kMaxFileBytes + 1);
    struct Case {
        std::string path;
        std::string error;
    };
    const Case cases[] = {
        {"/dev/zero", "script \"/dev/zero\" is not a regular file"},
        {dir.string(), "script \"" + dir.string() + "\" is not a regular file"},
        {huge, "script \"" + huge + "\" is larger than 64 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.Load(c.path, error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(script.Empty());
    }
}

}  // namespace
}  // namespace hm::test
