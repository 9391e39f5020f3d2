#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hm {

/// How one run of the game was asked to behave, from its command line.
struct Options {
    /// The sides --size takes, pixels; a recording's start is held to them too.
    static constexpr int kMinSide = 16;
    static constexpr int kMaxSide = 16384;
    /// The highest --blade (and a recording's start blade); -1 keeps the stored one.
    static int MaxBlade();

    /// Frame size in pixels.
    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };
    /// A screenshot to write at the end of a frame.
    struct Screenshot {
        std::string path;
        int frame = 0;
        bool operator==(const Screenshot&) const = default;
    };

    /// --headless: render offscreen, no window.
    bool headless = false;
    /// --frames N: end after N frames; -1 runs until quit.
    int frames = -1;
    /// --size WxH, pixels; only the window default when sizeGiven is false (see ResolvedSize).
    int width = 1280;
    int height = 720;
    bool sizeGiven = false;
    /// --fullscreen.
    bool fullscreen = false;
    /// --renderer auto|gpu|software: how a window draws.
    std::string renderer = "auto";
    /// --seed N for every random stream; seedGiven tells a chosen seed from the default.
    uint64_t seed = 1;
    bool seedGiven = false;
    /// --prefs FILE: preferences database; empty uses the usual place.
    std::string prefsPath;
    /// --scene NAME|INDEX, kept as text for the scene list to look up.
    std::string scene;
    /// --lang en|ru; empty keeps the saved or system language.
    std::string lang;
    /// --debug-keys: developer hot keys on.
    bool debugKeys = false;
    /// --config FILE: the addresses and the ad key (see Config).
    std::string configPath;
    /// --script FILE: scripted input (see InputScript).
    std::string scriptPath;
    /// --screenshot FILE@N, repeatable, in the order given.
    std::vector<Screenshot> screenshots;
    /// --state-out FILE: where to dump the game state at the end of the run.
    std::string stateOut;
    /// --blade N: blade index to equip; -1 keeps the saved one.
    int blade = -1;
    /// --autoplay: a bot plays the game, in a window or headless.
    bool autoplay = false;
    /// --record FILE: write the session down so that --replay plays it again exactly.
    std::string recordPath;
    /// --replay FILE: play a recorded session with its own start, time steps and input.
    std::string replayPath;
    /// --verbose: the start's findings (renderer, video driver, ads) are printed too.
    bool verbose = false;
    /// --help / -h: print UsageText() and exit.
    bool help = false;
    /// --version: print VersionText() and exit.
    bool version = false;

    /// The size to open at: --size if given, else 1920x1080 headless or 1280x720 in a window.
    Size ResolvedSize() const;

    bool operator==(const Options&) const = default;
};

/// Parses argv (argv[0] skipped). On a bad argument fills `error` naming it and leaves `out` unchanged.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);

/// The --help text, lines ending in '\n'.
std::string UsageText();

/// Every option the parser knows, as typed ("--frames", "-h").
std::vector<std::string_view> OptionNames();

/// The build's version, such as 1.0.0+git354: the project's version and the commits since
/// its release (cmake/Version.cmake writes this function).
const char* BuildVersion();

/// The desktop entry's id (org.hackmire.Hackmire), which the window's class carries.
const char* AppId();

/// The --version line: the game's name and version, ending in '\n'.
std::string VersionText();

}  // namespace hm
