// What a hostile promotion bundle costs the menu's frames: the real menu scene fetches a bundle
// from a local server and every frame is timed (logic and loading; nothing is drawn) until the
// bundle has loaded or failed, and a little beyond. Three bundles: 24 pictures of 256x256 as a
// measure of a menu frame, 300 entries of 16 MB of zeros (4.9 MB of download), and three
// pictures of 2040x2040. Each bundle is timed twice: with the menu's warm-up (the pictures and
// sounds it makes ahead for the game) running beside it, as a player meets it, and with the
// warm-up done before the first timed frame, so that the bundle's own cost stands alone; a
// bundle that fails at once times the warm-up alone.
//
// The last lines are `name: value` pairs, so scripts can read them.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "content/Scenes.h"
#include "platform/core/WarmUp.h"
#include "platform/core/World.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Renderer.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Config.h"
#include "platform/ui/UiSystem.h"
#include "platform/web/AssetBundle.h"
#include "progression/Saves.h"
#include "screens/Menu.h"
#include "support/bundle_zip.h"
#include "support/http_server.h"

#include "bench_stats.h"
#include "bench_world.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr float kFrame = 1.0f / 60;
/// A frame of the menu should cost no more than this, whatever the bundle.
constexpr double kFrameBudgetMs = 4;
/// Frames timed after the bundle has settled.
constexpr int kAfterFrames = 120;
constexpr int kMaxFrames = 20000;

using hm::bench::Percentile;

/// A picture that compresses like a drawing, not like noise.
std::string BigPicture(int side, int seed) {
  hm::Image image(side, side, hm::Color{0.1f, 0.2f, 0.3f, 1});
  for (int i = 0; i < 24; ++i) {
    const float t = static_cast<float>(i * 7 + seed) / 24;
    image.FillCircle(static_cast<float>(side) * (0.1f + 0.8f * (t - static_cast<int>(t))),
                     static_cast<float>(side) * (0.05f + 0.04f * static_cast<float>(i)), static_cast<float>(side) / 10,
                     hm::Paint(hm::Color{t - static_cast<int>(t), 0.5f, 1 - (t - static_cast<int>(t)), 0.8f}));
  }
  return hm::test::PngBytes(image);
}

struct Outcome {
  std::vector<double> frameMs;
  double seconds = 0;
  std::string result;
};

Outcome Measure(hm::Renderer& renderer, hm::test::HttpServer& server, const std::string& path, bool warmUpBeside) {
  hm::World::ResetStatics();
  hm::Config::Active().promoBundleUrl = server.Url(path);
  Outcome outcome;
  hm::World world;
  hm::bench::WireToScreen(world, renderer, kWidth, kHeight);
  hm::RenderSystem::Of(world).drawFrame = false;
  hm::content::RegisterScenes(world, &renderer);
  hm::AssetBundle::SetRenderer(&renderer);
  world.LoadScene(0);
  // The scene's first frame queues the warm-up's jobs; done here, none of its slices is timed.
  if (!warmUpBeside) {
    world.RunFrame(kFrame);
    hm::WarmUp::Of(world).Finish();
  }
  const auto start = Clock::now();
  int after = -1;
  for (int frame = 0; frame < kMaxFrames && after < kAfterFrames; ++frame) {
    const auto begin = Clock::now();
    world.RunFrame(kFrame);
    outcome.frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    if (after >= 0) ++after;
    else if (hm::Menu::loaded || hm::Menu::bundleError) after = 0;
    // The server answers in real time; the menu must not outrun the download by thousands of frames.
    else std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  outcome.result = hm::Menu::loaded ? "loaded " + std::to_string(hm::Menu::sprites.size()) + " pictures"
                                    : "failed: " + hm::Menu::bundleError.value_or("still loading");
  hm::AssetBundle::SetRenderer(nullptr);
  return outcome;
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bench_bundle: SDL could not start: %s\n", SDL_GetError());
    return 1;
  }
  hm::PrefStore prefs;
  hm::bench::OpenPlayedCareer(prefs);
  hm::SetPrefs(&prefs);
  hm::Saves::LoadCareer();
  {
    hm::Renderer renderer;
    if (!renderer.CreateHeadless(kWidth, kHeight)) return 1;
    hm::test::HttpServer server;
    server.Set("/zeros.zip", {200, hm::test::ZerosZip(300, 16u << 20)});
    server.Set("/plain.zip", {200, hm::test::FramesZip(24, 256)});
    server.Set("/big.zip", {200, hm::test::ZipBytes({{"a.png", BigPicture(2040, 1)},
                                                      {"b.png", BigPicture(2040, 2)},
                                                      {"c.png", BigPicture(2040, 3)}})});
    server.Set("/none.zip", {404, ""});
    // The plain bundle goes first and takes the menu's own first-time costs (fonts, texts).
    for (const char* name : {"plain", "zeros", "big", "none"}) {
      for (const bool warmUpBeside : {true, false}) {
        const Outcome o = Measure(renderer, server, std::string("/") + name + ".zip", warmUpBeside);
        const long over =
            std::count_if(o.frameMs.begin(), o.frameMs.end(), [](double ms) { return ms > kFrameBudgetMs; });
        // "none" with the warm-up beside is the warm-up alone; without it, the menu alone.
        const std::string key = std::string(name) + (warmUpBeside ? "" : "_alone");
        std::printf("%s bundle%s: %zu frames in %.2f s, %s\n", name,
                    warmUpBeside ? " with the warm-up beside it" : " alone", o.frameMs.size(), o.seconds,
                    o.result.c_str());
        std::printf("%s_frames_over_%.0fms: %ld\n", key.c_str(), kFrameBudgetMs, over);
        std::printf("%s_frame_p99_ms: %.2f\n", key.c_str(), Percentile(o.frameMs, 0.99));
        std::printf("%s_frame_max_ms: %.2f\n", key.c_str(), *std::max_element(o.frameMs.begin(), o.frameMs.end()));
      }
    }
  }
  hm::Config::Active() = hm::Config{};
  hm::SetPrefs(nullptr);
  SDL_Quit();
  return 0;
}
