/*
 * Turns the command line into an Options value and supplies the default sizes and texts that go
 * with it. ParseOptions splits each argument into a name and a value, finds the name in the
 * kOptions table and lets that row's setter check and store the value. Setters write to a local
 * Options that reaches the caller after the last argument has passed, so a bad line changes
 * nothing. A setter explains a refusal without naming the option; ParseOptions puts the name in
 * front. A new option needs a field, a table row and its own text in UsageText.
 */
#include "app/Options.h"

#include <charconv>
#include <climits>
#include <optional>
#include <string_view>

#include "content/PlayScene.h"
#include "platform/core/Log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace hm {
namespace {

constexpr int kMinSide = Options::kMinSide;
constexpr int kMaxSide = Options::kMaxSide;
constexpr Options::Size kWindowSize{1280, 720};
constexpr Options::Size kHeadlessSize{1920, 1080};

// Whole numbers only: no sign, no spaces, no fraction, so "-1", " 5" and
// "2.0" are all refused rather than half-read.
template <typename T>
bool ParseUnsigned(std::string_view text, T max, T& value, std::string& what) {
    // from_chars would read "2.0" as 2 and stop there without an error, so anything but digits is
    // turned away first. After this check its one possible failure is a number too large.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        what = "expected a non-negative whole number, got " + Quote(text);
        return false;
    }
    // Read at full width and compared before narrowing: with an int target, 4294967297 would
    // otherwise be cast to 1. With a uint64_t target, 18446744073709551616 is caught by the error
    // code alone, as parsed then stays 0.
    uint64_t parsed = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (result.ec == std::errc::result_out_of_range || parsed > static_cast<uint64_t>(max)) {
        what = "number out of range (at most " + std::to_string(max) + "), got " + Quote(text);
        return false;
    }
    value = static_cast<T>(parsed);
    return true;
}

bool ParseCount(std::string_view text, int& value, std::string& what) {
    return ParseUnsigned<int>(text, INT_MAX, value, what);
}

// Splits at the first 'x': "1280x720" gives 1280 and 720, while "1x2x3" leaves "2x3", which is no
// number. The number's own message is dropped for one that shows the expected form.
bool ParseSize(std::string_view text, Options& options, std::string& what) {
    size_t cross = text.find('x');
    int width = 0, height = 0;
    std::string ignored;
    if (cross == std::string_view::npos || !ParseCount(text.substr(0, cross), width, ignored) ||
        !ParseCount(text.substr(cross + 1), height, ignored)) {
        what = "expected WIDTHxHEIGHT like 1280x720, got " + Quote(text);
        return false;
    }
    // Both limits are allowed values: 16x16384 passes and 15x720 does not. The options are
    // untouched until this has passed.
    if (width < kMinSide || width > kMaxSide || height < kMinSide || height > kMaxSide) {
        what = "each side must be " + std::to_string(kMinSide) + ".." + std::to_string(kMaxSide) + " pixels, got " +
               Quote(text);
        return false;
    }
    options.width = width;
    options.height = height;
    options.sizeGiven = true;
    return true;
}

bool ParseScreenshot(std::string_view text, Options& options, std::string& what) {
    // File names may hold '@' themselves; the frame never does.
    size_t at = text.rfind('@');
    if (at == std::string_view::npos || at == 0) {
        what = "expected FILE@FRAME like shot.png@120, got " + Quote(text);
        return false;
    }
    int frame = 0;
    std::string ignored;
    if (!ParseCount(text.substr(at + 1), frame, ignored)) {
        what = "frame after the last '@' must be a non-negative whole number, got " + Quote(text.substr(at + 1)) +
               " in " + Quote(text);
        return false;
    }
    options.screenshots.push_back({std::string(text.substr(0, at)), frame});
    return true;
}

bool ParseRenderer(std::string_view text, Options& options, std::string& what) {
    if (text != "auto" && text != "gpu" && text != "software") {
        what = "expected auto, gpu or software, got " + Quote(text);
        return false;
    }
    options.renderer = std::string(text);
    return true;
}

bool ParseLang(std::string_view text, Options& options, std::string& what) {
    if (text != "en" && text != "ru") {
        what = "expected en or ru, got " + Quote(text);
        return false;
    }
    options.lang = std::string(text);
    return true;
}

using Setter = bool (*)(std::string_view value, Options& options, std::string& what);

// One row per spelling, which is why --help and -h are two rows with the same effect. takesValue
// decides whether ParseOptions may consume the next argument: set gets a non-empty value when it
// is true and an empty one when it is false.
struct OptionSpec {
    std::string_view name;
    bool takesValue;
    Setter set;
};

// Flags ignore their value; the parser refuses "--flag=value" before they run.
const OptionSpec kOptions[] = {
    {"--headless", false, [](std::string_view, Options& o, std::string&) { o.headless = true; return true; }},
    {"--fullscreen", false, [](std::string_view, Options& o, std::string&) { o.fullscreen = true; return true; }},
    {"--debug-keys", false, [](std::string_view, Options& o, std::string&) { o.debugKeys = true; return true; }},
    {"--autoplay", false, [](std::string_view, Options& o, std::string&) { o.autoplay = true; return true; }},
    {"--verbose", false, [](std::string_view, Options& o, std::string&) { o.verbose = true; return true; }},
    {"--help", false, [](std::string_view, Options& o, std::string&) { o.help = true; return true; }},
    {"-h", false, [](std::string_view, Options& o, std::string&) { o.help = true; return true; }},
    {"--version", false, [](std::string_view, Options& o, std::string&) { o.version = true; return true; }},
    {"--frames", true, [](std::string_view v, Options& o, std::string& w) { return ParseCount(v, o.frames, w); }},
    {"--blade", true,
     [](std::string_view v, Options& o, std::string& w) {
         // ParseUnsigned takes digits alone, so the default -1, which keeps the stored blade,
         // can't be typed; 0 up to the last index can.
         return ParseUnsigned<int>(v, Options::MaxBlade(), o.blade, w);
     }},
    {"--seed", true,
     [](std::string_view v, Options& o, std::string& w) {
         // Set before the number is checked, which does no harm: if the number is refused,
         // ParseOptions drops the whole parsed set.
         o.seedGiven = true;
         return ParseUnsigned<uint64_t>(v, UINT64_MAX, o.seed, w);
     }},
    {"--size", true, ParseSize},
    {"--screenshot", true, ParseScreenshot},
    {"--lang", true, ParseLang},
    {"--renderer", true, ParseRenderer},
    {"--prefs", true, [](std::string_view v, Options& o, std::string&) { o.prefsPath = v; return true; }},
    {"--scene", true, [](std::string_view v, Options& o, std::string&) { o.scene = v; return true; }},
    {"--config", true, [](std::string_view v, Options& o, std::string&) { o.configPath = v; return true; }},
    {"--script", true, [](std::string_view v, Options& o, std::string&) { o.scriptPath = v; return true; }},
    {"--state-out", true, [](std::string_view v, Options& o, std::string&) { o.stateOut = v; return true; }},
    {"--record", true, [](std::string_view v, Options& o, std::string&) { o.recordPath = v; return true; }},
    {"--replay", true, [](std::string_view v, Options& o, std::string&) { o.replayPath = v; return true; }},
};

// Names have to match in full, so a shortened "--head" is not found. The result points into the
// static table and stays valid; null means unknown.
const OptionSpec* FindOption(std::string_view name) {
    for (const OptionSpec& spec : kOptions) {
        if (spec.name == name) return &spec;
    }
    return nullptr;
}

}  // namespace

int Options::MaxBlade() { return content::kBladeCount - 1; }

Options::Size Options::ResolvedSize() const {
    // Tested first, so --size wins over the headless default, and a replay, which sets sizeGiven
    // too, opens at its recorded size.
    if (sizeGiven) return {width, height};
    if (headless) return kHeadlessSize;
#if defined(__EMSCRIPTEN__)
    // In a page the window is the page: start at its size (SDL follows later
    // resizes and rotations of a resizable window by itself).
    const int pageWidth = EM_ASM_INT({ return window.innerWidth; });
    const int pageHeight = EM_ASM_INT({ return window.innerHeight; });
    // A page with either side under 16 pixels is not clamped but passed over, and the normal
    // window size is used.
    if (pageWidth >= kMinSide && pageHeight >= kMinSide) return {pageWidth, pageHeight};
#endif
    return kWindowSize;
}

// Works from left to right and stops at the first bad argument, so "--help --bogus" is an error
// and not a request for help. The setters copy text into strings, so the result keeps no pointers
// into argv.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error) {
    Options parsed;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // As with every GNU program, "--" ends the options; the game takes no operands, so
        // whatever follows it is refused as an argument, however it begins.
        if (arg == "--" && !optionsEnded) {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded) {
            error = "unexpected argument " + Quote(arg);
            return false;
        }
        // The first '=' splits, so "--config=a=b.json" has the value "a=b.json". Single-dash names
        // don't take this form: "-h=1" is looked up whole and reported as unknown.
        size_t equals = arg.find('=');
        bool inlineValue = arg.starts_with("--") && equals != std::string_view::npos;
        std::string_view name = inlineValue ? arg.substr(0, equals) : arg;
        const OptionSpec* spec = FindOption(name);
        if (!spec) {
            error = arg.starts_with("-") ? "unknown option " + Quote(name) : "unexpected argument " + Quote(arg);
            return false;
        }
        std::string_view value;
        if (!spec->takesValue) {
            if (inlineValue) {
                error = std::string(name) + ": takes no value, got " + Quote(arg.substr(equals + 1));
                return false;
            }
        } else if (inlineValue) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) {
            // Moves i past the value so that the loop doesn't read it as an option. A single dash
            // is let through: "--frames -5" takes "-5", and ParseCount then refuses it with a
            // message about the number.
            value = argv[++i];
        }
        // An option that eats the next option as its value hides two mistakes,
        // so a value starting with "--" has to be given as --opt=value.
        if (spec->takesValue && value.empty()) {
            // Reached at the end of argv, before another "--" argument, and for an empty value
            // such as "--frames=". No option can therefore be set to empty text, and a non-empty
            // text field without a default means that the option was given.
            error = std::string(name) + ": missing value";
            return false;
        }
        std::string what;
        if (!spec->set(value, parsed, what)) {
            error = std::string(name) + ": " + what;
            return false;
        }
    }
    out = std::move(parsed);
    return true;
}

// The blade range is computed from kBladeCount, but the sizes and the other ranges and defaults
// are typed in, so they have to be changed by hand along with their constants.
std::string UsageText() {
    return "Usage: hackmire [options]\n"
           "  --headless            render offscreen, no window (default size 1920x1080)\n"
           "  --frames N            stop after N frames (default: run until quit)\n"
           "  --size WxH            frame size in pixels, each side 16..16384 (default 1280x720)\n"
           "  --fullscreen          open fullscreen\n"
           "  --renderer auto|gpu|software\n"
           "                        how the window draws (default auto: the GPU unless OpenGL is\n"
           "                        itself drawn by the processor, as llvmpipe is)\n"
           "  --seed N              seed for every random stream (0..18446744073709551615)\n"
           "  --prefs FILE          preferences database to use (headless default: a throwaway one)\n"
           "  --scene NAME|INDEX    start in this scene: Menu, \"Mode 1\", Blades, Boards or Demo\n"
           "  --lang en|ru          interface language\n"
           "  --debug-keys          enable developer hot keys\n"
           "  --config FILE         a JSON object of privacyPolicyUrl, promotedGameUrl and promoBundleUrl\n"
           "                        (http or https addresses), adAppKey (the ad service's key) and\n"
           "                        cutCallouts (false hides the cuts' callouts)\n"
           "  --script FILE         play scripted input from FILE\n"
           "  --screenshot FILE@N   save a screenshot after frame N (repeatable)\n"
           "  --state-out FILE      write the game state to FILE when the run ends\n"
           "  --blade N             equip blade N, 0.." +
           std::to_string(content::kBladeCount - 1) + " (0-3 as in the shop, then those sold nowhere)\n"
           "  --autoplay            a bot plays: swipes, saws and menus\n"
           "  --record FILE         write the session down for --replay\n"
           "  --replay FILE         play a recorded session again, with its start, time steps and input\n"
           "  --verbose             also tell what the start found: renderer, video driver, ads\n"
           "  --version             print the name and version\n"
           "  -h, --help            show this text\n"
           "Values may also be given as --option=value; -- ends the options.\n"
           "Exit status: 0 when the run ends as asked, 1 when the game cannot start or run (its store\n"
           "held by another copy or unusable, a screenshot not written), 2 for a bad command line,\n"
           "configuration, script or recording.\n";
}

// The views point at the string literals in kOptions, so they stay valid after the call; the order
// is the table's.
std::vector<std::string_view> OptionNames() {
    std::vector<std::string_view> names;
    for (const OptionSpec& spec : kOptions) names.push_back(spec.name);
    return names;
}

std::string VersionText() { return std::string("Hackmire ") + BuildVersion() + "\n"; }

}  // namespace hm
