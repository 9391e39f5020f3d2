// Start-up and scene-load stalls: how long the game takes to show its first frame, and the
// longest frames around loading the play scene from the menu.
//
// Start-up runs the game itself, `--headless --frames 1`, several times (wall time, from the
// launch to the exit). The play load builds a world as the game does, runs the menu for a
// while, drawing every frame at 1920x1080 as a window would, then loads the play scene and
// times every frame of the load and of the first play frames; it also times the making of the
// scenes and the menu's first frame, the first a window shows. Each load runs in a fresh
// process, since the game keeps what it made for the process (the screams). Baselines measured
// in the same run: a full-frame memcpy and the median frames of the menu and of play.
//
// The last lines are `name: value` pairs, so scripts can read them. `--game PATH` times another
// build's start-up; `--load-once MENU_FRAMES` runs one load in this process, for a profiler, and
// prints when its load frame ran, for `perf report --time`.
#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "platform/core/World.h"
#include "platform/gfx/Renderer.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"
#include "progression/Saves.h"
#include "progression/SceneNames.h"
#include "round/SpawnerWave.h"

#include "bench_stats.h"
#include "bench_world.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using hm::bench::Median;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr float kFrame = 1.0f / 60;
constexpr unsigned kSeed = 7;
constexpr int kStartups = 9;
constexpr int kLoads = 5;
/// A player who looks at the menu for a few seconds before pressing play, and one who presses
/// it at once.
constexpr int kIdleMenuFrames = 240;
constexpr int kQuickMenuFrames = 5;
/// A load's tail shows only over many tries: about one quick press in ten used to take half as
/// long again as the others.
constexpr int kQuickPresses = 50;
constexpr int kPlayFrames = 60;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

/// Seconds from launching the game to its exit after one headless frame; negative on failure.
double StartupSeconds(const std::string& game) {
  std::vector<std::string> args{game, "--headless", "--frames", "1"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, game.c_str(), &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  int status = 0;
  if (failed != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return Milliseconds(Clock::now() - start) / 1000;
}

/// The frames of one load, ms.
struct LoadFrames {
  double registerScenes = 0;  ///< the pictures, sounds, templates and scenes made at start
  double menuFirst = 0;       ///< the menu's first frame, the first a window shows
  double menuMedian = 0, menuMax = 0;
  double load = 0;      ///< the frame that builds the play scene
  double playMax = 0;   ///< the longest of the load frame and the play frames after it
  double playMedian = 0;
  /// When the load frame started and ended, seconds on the steady clock (CLOCK_MONOTONIC on
  /// Linux): `perf record -k CLOCK_MONOTONIC` then `perf report --time FROM,TO` shows that frame.
  double loadFrom = 0, loadTo = 0;
  /// The processor time the loading thread itself had in the load frame, ms: a load frame far
  /// longer than it waited on a neighbour's work or on the drawing workers.
  double loadCpu = 0;
};

double SteadySeconds() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

double RunFrameMs(hm::World& world) {
  const auto start = Clock::now();
  world.RunFrame(kFrame);
  return Milliseconds(Clock::now() - start);
}

/// The menu for `menuFrames` frames, then the play scene, every frame drawn.
LoadFrames MeasureLoad(int menuFrames) {
  LoadFrames out;
  hm::World::ResetStatics();
  hm::PrefStore prefs;
  hm::bench::OpenPlayedCareer(prefs);
  hm::SetPrefs(&prefs);
  hm::Saves::LoadCareer();
  {
    hm::Renderer renderer;
    if (!renderer.CreateHeadless(kWidth, kHeight)) std::exit(1);
    hm::World world;
    world.random.Seed(kSeed);
    hm::SpawnerWave::runSeed = kSeed;
    hm::bench::WireToScreen(world, renderer, kWidth, kHeight);
    hm::RenderSystem& render = hm::RenderSystem::Of(world);
    render.present = false;
    const auto registering = Clock::now();
    hm::content::RegisterScenes(world, &renderer);
    out.registerScenes = Milliseconds(Clock::now() - registering);
    render.drawFrame = true;
    world.LoadScene(hm::kMenuSceneIndex);
    std::vector<double> menu;
    for (int i = 0; i < menuFrames; ++i) menu.push_back(RunFrameMs(world));
    // The first frame is the start-up's; the menu's own come after it.
    out.menuFirst = menu.empty() ? 0 : menu.front();
    if (menu.size() > 1) menu.erase(menu.begin());
    out.menuMedian = Median(menu);
    out.menuMax = menu.empty() ? 0 : *std::max_element(menu.begin(), menu.end());
    world.LoadScene(hm::kPlaySceneIndex);
    std::vector<double> play;
    out.loadFrom = SteadySeconds();
    const double cpuFrom = hm::bench::ThreadCpuUs();
    for (int i = 0; i <= kPlayFrames; ++i) {
      play.push_back(RunFrameMs(world));
      if (i == 0) {
        out.loadTo = SteadySeconds();
        out.loadCpu = (hm::bench::ThreadCpuUs() - cpuFrom) / 1000;
      }
    }
    out.load = play.front();
    out.playMax = *std::max_element(play.begin(), play.end());
    out.playMedian = Median(play);
    render.afterWorld = nullptr;
  }
  hm::SetPrefs(nullptr);
  return out;
}

/// MeasureLoad in a child process, so that nothing made by an earlier load is reused.
bool MeasureLoadApart(int menuFrames, LoadFrames& out) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) _exit(1);
    const LoadFrames frames = MeasureLoad(menuFrames);
    const bool written = write(fds[1], &frames, sizeof frames) == static_cast<ssize_t>(sizeof frames);
    SDL_Quit();
    _exit(written ? 0 : 1);
  }
  close(fds[1]);
  const bool read = pid > 0 && ::read(fds[0], &out, sizeof out) == static_cast<ssize_t>(sizeof out);
  close(fds[0]);
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
  return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void PrintRange(const char* name, const std::vector<double>& values, const char* format) {
  std::printf("%s: ", name);
  std::printf(format, Median(values));
  std::printf("   (");
  std::printf(format, *std::min_element(values.begin(), values.end()));
  std::printf(" to ");
  std::printf(format, *std::max_element(values.begin(), values.end()));
  std::printf(")\n");
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string game = HACKMIRE_GAME_BINARY;
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--game") game = argv[++i];
    // One load in this process, for a profiler to look at.
    if (option == "--load-once") {
      if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
      const LoadFrames f = MeasureLoad(std::atoi(argv[++i]));
      std::printf("menu %.2f (max %.2f), load %.2f, play max %.2f, play median %.2f ms\n", f.menuMedian, f.menuMax,
                  f.load, f.playMax, f.playMedian);
      std::printf("load frame on the steady clock: %.6f,%.6f (its own processor time %.2f ms)\n", f.loadFrom,
                  f.loadTo, f.loadCpu);
      SDL_Quit();
      return 0;
    }
  }

  std::vector<double> startup;
  for (int i = 0; i < kStartups; ++i) {
    const double s = StartupSeconds(game);
    if (s < 0) {
      std::fprintf(stderr, "bench_load: %s --headless --frames 1 failed\n", game.c_str());
      return 1;
    }
    startup.push_back(s);
  }

  struct Case {
    const char* name;
    int menuFrames;
    std::vector<LoadFrames> runs;
  };
  Case cases[] = {{"idle", kIdleMenuFrames, {}}, {"quick", kQuickMenuFrames, {}}};
  // Alternated, so that a neighbour's load falls on both alike.
  for (int i = 0; i < kLoads; ++i)
    for (Case& c : cases) {
      LoadFrames frames;
      if (!MeasureLoadApart(c.menuFrames, frames)) {
        std::fprintf(stderr, "bench_load: the %s load failed\n", c.name);
        return 1;
      }
      c.runs.push_back(frames);
    }

  // The quick press alone, many times over, for its worst case.
  std::vector<double> presses, pressesCpu;
  for (int i = 0; i < kQuickPresses; ++i) {
    LoadFrames frames;
    if (!MeasureLoadApart(kQuickMenuFrames, frames)) {
      std::fprintf(stderr, "bench_load: quick press %d failed\n", i);
      return 1;
    }
    presses.push_back(frames.load);
    pressesCpu.push_back(frames.loadCpu);
  }

  const double memcpyMs = hm::bench::FrameMemcpyMs(kWidth, kHeight);
  std::printf("game: %s\n", game.c_str());
  std::printf("play loads: %d each, after %d menu frames (idle) and after %d (quick)\n", kLoads, kIdleMenuFrames,
              kQuickMenuFrames);
  auto field = [](const Case& c, double LoadFrames::*member) {
    std::vector<double> v;
    for (const LoadFrames& f : c.runs) v.push_back(f.*member);
    return v;
  };
  PrintRange("startup_frames1_s", startup, "%.3f");
  const Case& idle = cases[0];
  const Case& quick = cases[1];
  PrintRange("register_scenes_ms", field(idle, &LoadFrames::registerScenes), "%.2f");
  PrintRange("menu_first_frame_ms", field(idle, &LoadFrames::menuFirst), "%.2f");
  PrintRange("menu_median_frame_ms", field(idle, &LoadFrames::menuMedian), "%.2f");
  PrintRange("menu_max_frame_ms", field(idle, &LoadFrames::menuMax), "%.2f");
  PrintRange("play_load_frame_ms", field(idle, &LoadFrames::load), "%.2f");
  PrintRange("play_load_max_frame_ms", field(idle, &LoadFrames::playMax), "%.2f");
  PrintRange("play_median_frame_ms", field(idle, &LoadFrames::playMedian), "%.2f");
  PrintRange("quick_play_load_frame_ms", field(quick, &LoadFrames::load), "%.2f");
  PrintRange("quick_play_load_max_frame_ms", field(quick, &LoadFrames::playMax), "%.2f");
  PrintRange("quick_press_load_frame_ms", presses, "%.2f");
  std::printf("quick_presses: %d\n", kQuickPresses);
  const size_t worst = std::max_element(presses.begin(), presses.end()) - presses.begin();
  PrintRange("quick_press_load_cpu_ms", pressesCpu, "%.2f");
  std::printf("quick_press_worst_ms: %.2f\n", presses[worst]);
  std::printf("quick_press_worst_cpu_ms: %.2f\n", pressesCpu[worst]);
  std::printf("frame_memcpy_ms: %.3f\n", memcpyMs);
  return 0;
}
