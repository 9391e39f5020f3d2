// The cost of one frame of the busiest play: the real play scene with its
// spawners multiplied and quickened until about 70 stickmen are in the air,
// lives that never run out, and a blade swiping through them on a fixed
// schedule. After a warm-up it times the update of each frame (game logic and
// physics, no drawing), counts heap allocations per frame, and times software
// drawing at 1920x1080 of the same scene and of the game-over screen.
//
// The last lines are `name: value` pairs, so scripts can read them.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "content/PlayScene.h"
#include "content/Scenes.h"
#include "platform/core/World.h"
#include "platform/gfx/Renderer.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"
#include "round/HealthManager.h"
#include "progression/Saves.h"
#include "round/Spawner.h"
#include "round/SpawnerWave.h"
#include "round/ScriptManager.h"

// ---------------------------------------------------------------- counting allocator

namespace {
std::atomic<long long> g_allocations{0};

void* CountedAlloc(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* CountedAlignedAlloc(std::size_t size, std::align_val_t align) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) { return CountedAlignedAlloc(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return CountedAlignedAlloc(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr float kFrame = 1.0f / 60;
constexpr unsigned kSeed = 7;
/// Spawners added to the scene's own (copies of them in turn), every one launching
/// each one or two seconds: enough for about 70 stickmen in the air at once.
constexpr int kExtraSpawners = 3;
/// The crowd builds up over this many frames before anything is measured.
constexpr int kWarmUpFrames = 900;
constexpr int kMeasuredFrames = 1800;
/// Frames of the measured stretch that are also drawn.
constexpr int kDrawEvery = 10;
/// A swipe starts every so many frames and lasts kSwipeFrames.
constexpr int kSwipeEvery = 14;
constexpr int kSwipeFrames = 8;
/// Lives are topped up to this every frame, so the game never ends.
constexpr int kEndlessLives = 1000;
/// After the last life is lost, the game-over panel has settled by then.
constexpr int kGameOverSettleFrames = 300;
constexpr int kGameOverDraws = 120;

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Percentile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t i = std::min(values.size() - 1, static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5));
  return values[i];
}

double Median(const std::vector<double>& values) { return Percentile(values, 0.5); }

/// One swipe across the middle of the screen, alternating direction and height.
void Swipe(hm::Input& input, int frame) {
  const int n = frame / kSwipeEvery, step = frame % kSwipeEvery;
  if (step > kSwipeFrames) return;
  const bool leftToRight = n % 2 == 0;
  const float y = kHeight * (0.35f + 0.1f * static_cast<float>(n % 4));
  const float t = static_cast<float>(step) / kSwipeFrames;
  const float x0 = kWidth * 0.15f, x1 = kWidth * 0.85f;
  const float x = leftToRight ? x0 + (x1 - x0) * t : x1 - (x1 - x0) * t;
  const hm::Vec2 p{x, y - 120 + 240 * t};
  if (step == 0) {
    input.PushPointerMove(p);
    input.PushPointerDown(p);
  } else if (step == kSwipeFrames) {
    input.PushPointerUp();
  } else {
    input.PushPointerMove(p);
  }
}

/// Every spawner launches each one or two seconds, and there are kExtraSpawners more.
void Quicken(hm::World& world) {
  std::vector<hm::Object*> originals;
  for (hm::Spawner* s : world.FindObjectsOfType<hm::Spawner>()) originals.push_back(&s->object());
  for (int i = 0; i < kExtraSpawners && !originals.empty(); ++i) {
    hm::Object* o = originals[static_cast<size_t>(i) % originals.size()];
    world.Instantiate(*o, o->Position(), 0);
  }
  for (hm::Spawner* s : world.FindObjectsOfType<hm::Spawner>()) {
    s->lowDelay = 1;
    s->limitDelay = 3;
  }
}

/// Time spent drawing widgets in the latest DrawFrame, µs.
double g_widgetsUs = 0;

/// Draws the frame as the game does (world, then widgets) and returns the time taken.
double DrawFrame(hm::RenderSystem& render) {
  render.drawFrame = true;
  const auto start = Clock::now();
  render.Render();
  const double us = Microseconds(Clock::now() - start);
  render.drawFrame = false;
  return us;
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bench_frame: SDL could not start: %s\n", SDL_GetError());
    return 1;
  }
  hm::World::ResetStatics();
  hm::PrefStore prefs;
  prefs.OpenInMemory();
  hm::SetPrefs(&prefs);
  hm::Saves::LoadCareer();

  int rc = 0;
  {
    hm::Renderer renderer;
    if (!renderer.CreateHeadless(kWidth, kHeight)) return 1;
    hm::World world;
    world.random.Seed(kSeed);
    // Every run plays the same game, waves included.
    hm::SpawnerWave::runSeed = kSeed;
    hm::PhysicsWorld::Of(world);
    hm::RenderSystem& render = hm::RenderSystem::Of(world);
    render.renderer = &renderer;
    render.screen = {kWidth, kHeight};
    hm::UiSystem& ui = hm::UiSystem::Of(world);
    ui.renderer = &renderer;
    ui.drawInRender = false;
    ui.screenSize = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
    render.afterWorld = [&ui] {
      const auto start = Clock::now();
      ui.Draw();
      g_widgetsUs = Microseconds(Clock::now() - start);
    };
    hm::content::RegisterScenes(world, &renderer);
    // Frames are updated without drawing; DrawFrame draws the ones it times.
    render.drawFrame = false;

    world.LoadScene(hm::kPlaySceneIndex);
    world.RunFrame(kFrame);
    Quicken(world);

    std::vector<double> update, draw, drawWidgets, gameOverWidgets;
    long long allocations = 0;
    size_t stickmen = 0, objects = 0;
    for (int frame = 0; frame < kWarmUpFrames + kMeasuredFrames; ++frame) {
      hm::HealthManager::health = kEndlessLives;
      Swipe(world.input, frame);
      const bool measured = frame >= kWarmUpFrames;
      const long long before = g_allocations.load(std::memory_order_relaxed);
      const auto start = Clock::now();
      world.RunFrame(kFrame);
      const auto spent = Clock::now() - start;
      if (!measured) continue;
      allocations += g_allocations.load(std::memory_order_relaxed) - before;
      update.push_back(Microseconds(spent));
      stickmen += world.FindObjectsOfType<hm::ScriptManager>().size();
      objects += world.ObjectCount();
      if (frame % kDrawEvery == 0) {
        draw.push_back(DrawFrame(render));
        drawWidgets.push_back(g_widgetsUs);
      }
    }

    // The same game, let to end: the last life goes with the next stickman that falls uncut.
    hm::HealthManager::health = 1;
    int settle = -1;
    for (int frame = 0; frame < 60 * 120 && settle < kGameOverSettleFrames; ++frame) {
      world.RunFrame(kFrame);
      if (hm::HealthManager::health > 0) continue;
      // The game stops the scene's own spawners; the twins stop with them.
      if (settle++ < 0)
        for (hm::Spawner* s : world.FindObjectsOfType<hm::Spawner>()) s->Disable();
    }
    std::vector<double> gameOver;
    if (settle < kGameOverSettleFrames) {
      std::fprintf(stderr, "bench_frame: the game did not end\n");
      rc = 1;
    } else {
      for (int i = 0; i < kGameOverDraws; ++i) {
        world.RunFrame(kFrame);
        gameOver.push_back(DrawFrame(render));
        gameOverWidgets.push_back(g_widgetsUs);
      }
    }

    const double frames = static_cast<double>(update.size());
    std::printf("frames measured: %zu (after %d of warm-up), drawn: %zu\n", update.size(), kWarmUpFrames,
                draw.size());
    std::printf("widgets of the drawing: %.2f ms busy, %.2f ms at game over\n", Median(drawWidgets) / 1000,
                Median(gameOverWidgets) / 1000);
    std::printf("stickmen: %.0f\n", static_cast<double>(stickmen) / frames);
    std::printf("objects: %.0f\n", static_cast<double>(objects) / frames);
    std::printf("update_median_us: %.0f\n", Median(update));
    std::printf("update_p99_us: %.0f\n", Percentile(update, 0.99));
    std::printf("update_max_us: %.0f\n", *std::max_element(update.begin(), update.end()));
    std::printf("allocs_per_frame: %.1f\n", static_cast<double>(allocations) / frames);
    std::printf("draw_1080p_ms: %.2f\n", Median(draw) / 1000);
    std::printf("draw_gameover_1080p_ms: %.2f\n", Median(gameOver) / 1000);
    render.afterWorld = nullptr;
  }
  hm::SetPrefs(nullptr);
  SDL_Quit();
  return rc;
}
