/*
 * Checks how command lines become an Options value, what a refused line says, and that the help
 * text and the manual page name the same options as the parser. Parse turns a list of words into
 * an argc/argv pair for ParseOptions, and the parsing tests go through it, two of them driven by
 * tables of accepted and refused lines. The documentation tests instead pull option names out of
 * text with OptionsNamedIn and compare them, as sets, with those from ParserOptions. The tests
 * share no state, so they can run in any order.
 */
#include "app/Options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace hm::test {
namespace {

using ::testing::HasSubstr;

// Takes the words by value because argv needs writable char pointers, which the caller's const
// lists cannot give. The pointers refer to this copy and die with it on return.
bool Parse(std::vector<std::string> args, Options& out, std::string& error) {
    // The program name has to go in before any pointer is taken: inserting at the front moves the
    // strings, and pointers taken earlier could dangle.
    args.insert(args.begin(), "hackmire");
    std::vector<char*> argv;
    // Bound by reference, since data() of a loop copy would point at a string already gone by the
    // next turn.
    for (std::string& arg : args) argv.push_back(arg.data());
    // Ends argv with a null as main's argv does. It is not counted: {"--frames", "5"} gives an
    // argc of 3 and four pointers.
    argv.push_back(nullptr);
    return ParseOptions(static_cast<int>(args.size()), argv.data(), out, error);
}

// Joins the words with single spaces for the trace of a failing case. It quotes nothing, so an
// empty word shows up as no more than a trailing space.
std::string Joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) text += (text.empty() ? "" : " ") + arg;
    return text;
}

// One accepted command line. The function changes just the fields the line should set, so a row
// also states that the others keep their defaults.
struct GoodCase {
    std::vector<std::string> args;
    std::function<void(Options&)> expect;  // applied to a default Options
};

TEST(OptionsTest, GoodCommandLinesSetTheirFields) {
    const std::vector<GoodCase> cases = {
        {{}, [](Options&) {}},
        {{"--headless"}, [](Options& o) { o.headless = true; }},
        {{"--frames", "0"}, [](Options& o) { o.frames = 0; }},
        {{"--frames=120"}, [](Options& o) { o.frames = 120; }},
        {{"--frames", "2147483647"}, [](Options& o) { o.frames = 2147483647; }},
        {{"--size", "800x600"}, [](Options& o) { o.width = 800, o.height = 600, o.sizeGiven = true; }},
        {{"--size=16x16384"}, [](Options& o) { o.width = 16, o.height = 16384, o.sizeGiven = true; }},
        {{"--fullscreen", "--debug-keys"}, [](Options& o) { o.fullscreen = o.debugKeys = true; }},
        {{"--autoplay"}, [](Options& o) { o.autoplay = true; }},
        {{"--seed", "18446744073709551615"}, [](Options& o) { o.seed = UINT64_MAX, o.seedGiven = true; }},
        {{"--seed=0"}, [](Options& o) { o.seed = 0, o.seedGiven = true; }},
        {{"--prefs", "/tmp/p.db", "--config=tune.json"},
         [](Options& o) { o.prefsPath = "/tmp/p.db", o.configPath = "tune.json"; }},
        {{"--scene", "arena"}, [](Options& o) { o.scene = "arena"; }},
        {{"--scene=3"}, [](Options& o) { o.scene = "3"; }},
        {{"--lang", "ru"}, [](Options& o) { o.lang = "ru"; }},
        {{"--lang=en"}, [](Options& o) { o.lang = "en"; }},
        {{"--script", "run.txt", "--state-out", "state.json"},
         [](Options& o) { o.scriptPath = "run.txt", o.stateOut = "state.json"; }},
        {{"--blade", "0"}, [](Options& o) { o.blade = 0; }},
        {{"--blade", "5"}, [](Options& o) { o.blade = 5; }},
        {{"--screenshot", "a.png@0", "--screenshot=b.png@30"},
         [](Options& o) { o.screenshots = {{"a.png", 0}, {"b.png", 30}}; }},
        {{"--screenshot", "a@b.png@10"}, [](Options& o) { o.screenshots = {{"a@b.png", 10}}; }},
        // Only the first '=' separates: the value keeps the rest.
        {{"--prefs=a=b.db"}, [](Options& o) { o.prefsPath = "a=b.db"; }},
        // A value may start with a single dash; only "--" looks like the next option.
        {{"--scene", "-x"}, [](Options& o) { o.scene = "-x"; }},
        {{"-h"}, [](Options& o) { o.help = true; }},
        {{"--version"}, [](Options& o) { o.version = true; }},
        {{"--record", "s.rec", "--replay=t.rec"}, [](Options& o) { o.recordPath = "s.rec", o.replayPath = "t.rec"; }},
        {{"--help", "--frames", "5"}, [](Options& o) { o.help = true, o.frames = 5; }},
        // The last one given wins.
        {{"--frames", "5", "--frames", "7"}, [](Options& o) { o.frames = 7; }},
        {{"--verbose"}, [](Options& o) { o.verbose = true; }},
        // "--" ends the options, as everywhere.
        {{"--headless", "--"}, [](Options& o) { o.headless = true; }},
        {{"--"}, [](Options&) {}},
    };
    // For {"--frames", "5", "--frames", "7"} the expected value is a default Options with frames
    // set to 7, compared as a whole with what the parser filled in.
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        Options expected;
        c.expect(expected);
        Options got;
        std::string error;
        // A refused line ends the test here, because comparing the fields would then say nothing
        // useful; the parser's error text is printed as the reason.
        ASSERT_TRUE(Parse(c.args, got, error)) << error;
        EXPECT_EQ(got, expected);
        EXPECT_EQ(error, "");
    }
}

// One refused command line with two fragments its error must contain. Fragments leave the rest of
// the wording free to change without touching the table.
struct BadCase {
    std::vector<std::string> args;
    // Quotes are part of the fragment where they matter: for "--bogus=1" the closing quote right
    // after the name proves that the value was split off before the option was looked up.
    std::string named;    // the argument the error must point at
    std::string problem;  // and what it must say is wrong
};

TEST(OptionsTest, BadCommandLinesNameTheArgumentAndTheProblem) {
    // Several rows sit one step past a limit: 2147483648 for --frames, 18446744073709551616 for
    // --seed, 6 for --blade, and 15 and 16385 for a side of --size. The largest values that must
    // pass are in the table of good lines, so moving a limit means changing both tables.
    const std::vector<BadCase> cases = {
        {{"--bogus"}, "\"--bogus\"", "unknown option"},
        {{"--bogus=1"}, "\"--bogus\"", "unknown option"},
        {{"-x"}, "\"-x\"", "unknown option"},
        {{"stray"}, "\"stray\"", "unexpected argument"},
        {{"--frames"}, "--frames", "missing value"},
        {{"--frames="}, "--frames", "missing value"},
        {{"--frames", "--headless"}, "--frames", "missing value"},
        {{"--frames", "abc"}, "--frames", "expected a non-negative whole number, got \"abc\""},
        {{"--frames", "-1"}, "--frames", "expected a non-negative whole number, got \"-1\""},
        {{"--frames", "1.5"}, "--frames", "got \"1.5\""},
        {{"--frames", "+3"}, "--frames", "got \"+3\""},
        {{"--frames", "2147483648"}, "--frames", "out of range"},
        {{"--blade", "-2"}, "--blade", "non-negative whole number"},
        {{"--blade", "6"}, "--blade", "out of range (at most 5), got \"6\""},
        {{"--seed", "18446744073709551616"}, "--seed", "out of range"},
        {{"--seed", "-1"}, "--seed", "non-negative whole number"},
        {{"--size", "0x10"}, "--size", "16..16384"},
        {{"--size", "1280x15"}, "--size", "16..16384"},
        {{"--size", "16385x720"}, "--size", "16..16384"},
        {{"--size", "abc"}, "--size", "WIDTHxHEIGHT"},
        {{"--size", "1280x"}, "--size", "WIDTHxHEIGHT"},
        {{"--size", "1280x720x3"}, "--size", "WIDTHxHEIGHT"},
        {{"--size", "-1280x720"}, "--size", "WIDTHxHEIGHT"},
        {{"--size=99999999999x720"}, "--size", "WIDTHxHEIGHT"},
        {{"--lang", "de"}, "--lang", "expected en or ru, got \"de\""},
        {{"--lang", "EN"}, "--lang", "got \"EN\""},
        {{"--screenshot", "shot.png"}, "--screenshot", "FILE@FRAME"},
        {{"--screenshot", "@10"}, "--screenshot", "FILE@FRAME"},
        {{"--screenshot", "shot.png@"}, "--screenshot", "non-negative whole number"},
        {{"--screenshot", "shot.png@-1"}, "--screenshot", "got \"-1\""},
        {{"--screenshot", "a@10.png"}, "--screenshot", "got \"10.png\""},
        {{"--headless=yes"}, "--headless", "takes no value"},
        {{"--prefs"}, "--prefs", "missing value"},
        {{"--state-out", ""}, "--state-out", "missing value"},
        // After "--" nothing is an option, and the game takes no other argument.
        {{"--", "--headless"}, "\"--headless\"", "unexpected argument"},
        {{"--", "--"}, "\"--\"", "unexpected argument"},
        {{"--", "x"}, "\"x\"", "unexpected argument"},
        // A value is shown as it is, its newlines as \n, so the error stays on one line.
        {{"--lang", "e\nn"}, "--lang", "got \"e\\nn\""},
        {{"--frames", "1\t2"}, "--frames", "got \"1\\t2\""},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        Options got;
        std::string error;
        // Expectations rather than assertions, so one wrong row does not hide the rows after it.
        EXPECT_FALSE(Parse(c.args, got, error));
        EXPECT_THAT(error, HasSubstr(c.named));
        EXPECT_THAT(error, HasSubstr(c.problem));
    }
}

// Pins the full text for one case, which the fragments above cannot do: extra words or a trailing
// newline would fail here.
TEST(OptionsTest, ErrorTextIsOneReadableLine) {
    Options got;
    std::string error;
    ASSERT_FALSE(Parse({"--frames", "abc"}, got, error));
    EXPECT_EQ(error, "--frames: expected a non-negative whole number, got \"abc\"");
}

TEST(OptionsTest, AHugeValueIsShownCut) {
    Options got;
    std::string error;
    // 900 * 1024 is 921600, the byte count the message must report in place of the whole value.
    ASSERT_FALSE(Parse({"--lang", std::string(900 * 1024, 'x')}, got, error));
    // On failure the message itself is cut to 500 characters, so that an uncut error does not
    // flood the test log.
    EXPECT_LT(error.size(), 400u) << error.substr(0, 500);
    EXPECT_THAT(error, HasSubstr("--lang: expected en or ru, got \"xxxx"));
    EXPECT_THAT(error, HasSubstr("(921600 bytes)"));
}

// The two valid options come before the bad one, so a parser that wrote straight into its output
// would leave 5 and "other" behind. The starting values differ from both to make that visible.
TEST(OptionsTest, FailureLeavesOptionsUntouched) {
    Options got;
    got.frames = 42;
    got.scene = "kept";
    std::string error;
    ASSERT_FALSE(Parse({"--frames", "5", "--scene", "other", "--bogus"}, got, error));
    EXPECT_EQ(got.frames, 42);
    EXPECT_EQ(got.scene, "kept");
}

// An explicit 1280x720 with --headless must stay 1280x720 although it equals the default without
// --headless. The size alone cannot tell the two apart, hence the separate sizeGiven flag.
TEST(OptionsTest, ResolvedSizeDependsOnHeadlessOnlyWhenNoSizeGiven) {
    struct Case {
        std::vector<std::string> args;
        Options::Size size;
    };
    const std::vector<Case> cases = {
        {{}, {1280, 720}},
        {{"--headless"}, {1920, 1080}},
        {{"--headless", "--size", "640x480"}, {640, 480}},
        {{"--size", "1280x720", "--headless"}, {1280, 720}},
        {{"--size=300x200"}, {300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        Options got;
        std::string error;
        ASSERT_TRUE(Parse(c.args, got, error)) << error;
        EXPECT_EQ(got.ResolvedSize(), c.size);
    }
}

/// The options a text names, as typed: "--frames" from "--frames N" or "--frames=N". In the
/// manual page's roff a dash is written "\\-", which is read as one.
std::set<std::string> OptionsNamedIn(std::string text) {
    // Erasing the backslash leaves its dash at the same position, and the search resumes there, so
    // "\-\-frames" becomes "--frames" in two turns.
    for (size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at)) text.erase(at, 1);
    std::set<std::string> names;
    // The character before the dash may be neither a dash nor a word character, so "multi-cut"
    // yields no "-cut". A letter must follow the dashes, which keeps a bare "--" out, and the name
    // stops at "=" or a space.
    static const std::regex option(R"((^|[^-\w])(--?[a-z][a-z-]*))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it) {
        // Group 2 is the name without the character matched in front of it.
        names.insert((*it)[2]);
    }
    return names;
}

std::set<std::string> ParserOptions() {
    std::set<std::string> names;
    for (std::string_view name : OptionNames()) names.insert(std::string(name));
    return names;
}

// Set equality works both ways: an option missing from the help fails, and so does one the help
// names but the parser does not know.
TEST(OptionsTest, UsageListsExactlyTheOptionsTheParserKnows) {
    const std::string usage = UsageText();
    std::set<std::string> named = OptionsNamedIn(usage);
    named.erase("--option");  // "--option=value", the form every option takes
    EXPECT_EQ(named, ParserOptions());
    EXPECT_THAT(usage, HasSubstr("--blade N             equip blade N, 0..5"));
    EXPECT_THAT(usage, HasSubstr("-- ends the options"));
}

// The manual page is written by hand; this keeps it from drifting from --help.
TEST(OptionsTest, ManualPageListsEveryOptionAndTheSectionsAPlayerLooksFor) {
    std::ifstream in(std::string(HACKMIRE_SOURCE_DIR) + "/data/hackmire.6.in");
    ASSERT_TRUE(in) << "no manual page";
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t options = page.find("\n.SH OPTIONS\n");
    // Starts one past the OPTIONS heading, which would otherwise match itself. If no section
    // follows, the result is npos and the substr below runs to the end of the page.
    const size_t next = page.find("\n.SH ", options + 1);
    // Must come before the substr, which throws when its start is npos.
    ASSERT_NE(options, std::string::npos);
    // Limited to this section, so that an option mentioned elsewhere on the page does not make up
    // for a missing entry.
    std::set<std::string> listed = OptionsNamedIn(page.substr(options, next - options));
    listed.erase("--option");
    EXPECT_EQ(listed, ParserOptions());
    // Matched against the raw page, where the roff backslashes are still present: OptionsNamedIn
    // strips them from its own copy.
    EXPECT_THAT(page, HasSubstr(".B \\-\\-\nends the options"));
    for (const char* section : {".SH SYNOPSIS", ".SH EXIT STATUS", ".SH ENVIRONMENT", ".SH FILES", "XDG_DATA_HOME",
                                "prefs.sqlite", "/usr/share/hackmire/"}) {
        EXPECT_THAT(page, HasSubstr(section));
    }
    // Each exit code --help names is explained there.
    for (const char* code : {"\n.B 0\n", "\n.B 1\n", "\n.B 2\n"}) EXPECT_THAT(page, HasSubstr(code));
}

}  // namespace
}  // namespace hm::test
