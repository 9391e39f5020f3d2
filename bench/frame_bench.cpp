// The cost of one frame of the busiest play: the real play scene with its
// spawners multiplied and quickened until about 70 stickmen are in the air,
// lives that never run out, and a blade swiping through them on a fixed
// schedule. After a warm-up it times the update of each frame (game logic and
// physics, no drawing), counts heap allocations per frame, and times software
// drawing at 1920x1080 of the same scene and of the game-over screen. The slowest updates are
// listed with what happened in them, and with the processor time the thread itself had, which
// tells a frame's own cost from time taken by a neighbour on a busy machine.
//
// The last lines are `name: value` pairs, so scripts can read them.
#include <SDL.h>
#include <box2d/box2d.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "content/PlayScene.h"
#include "content/Scenes.h"
#include "platform/core/World.h"
#include "platform/gfx/BandPool.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Renderer.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"
#include "round/HealthManager.h"
#include "progression/Saves.h"
#include "round/Spawner.h"
#include "round/SpawnerWave.h"
#include "round/ScriptManager.h"

#include "bench_stats.h"
#include "bench_world.h"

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

/// The screen drawn, 1920x1080 unless --size says otherwise.
int kWidth = 1920, kHeight = 1080;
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
/// A saw attack's zoom: the camera glides onto a stickman near the field's edge and back, the
/// view changing every frame, each frame drawn.
constexpr int kZoomFrames = 60;
constexpr float kZoomSize = 2.5f;
constexpr float kZoomX = 8.5f, kZoomY = -2.0f;

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

/// The most resident memory the process has held so far, MB.
double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

/// One measured update and what happened in it.
struct FrameRecord {
  int frame = 0;
  double us = 0, cpuUs = 0;
  long long steps = 0, allocations = 0;
  long objectsChange = 0;
  size_t stickmen = 0;
};
constexpr int kWorstFramesListed = 8;

using hm::bench::Median;
using hm::bench::ThreadCpuUs;
using hm::bench::Percentile;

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

/// Every spawner launches each one or two seconds, and there are `extra` more.
void Quicken(hm::World& world, int extra = kExtraSpawners) {
  std::vector<hm::Object*> originals;
  for (hm::Spawner* s : world.FindObjectsOfType<hm::Spawner>()) originals.push_back(&s->object());
  for (int i = 0; i < extra && !originals.empty(); ++i) {
    hm::Object* o = originals[static_cast<size_t>(i) % originals.size()];
    world.Instantiate(*o, o->Position(), 0);
  }
  for (hm::Spawner* s : world.FindObjectsOfType<hm::Spawner>()) {
    s->lowDelay = 1;
    s->limitDelay = 3;
  }
}

/// The baselines measured in the same run: a full-frame copy is the floor of any drawing, and
/// SDL's own turned copy is what the engine's replaces.
struct Baselines {
  double frameMemcpyMs = 0;
  double sdlTurnedCopyUs = 0;
  double turnedCopyUs = 0;
  /// The same with nearest sampling on both sides.
  double sdlNearestTurnedCopyUs = 0;
  double nearestTurnedCopyUs = 0;
};

constexpr int kSpriteWidth = 20, kSpriteHeight = 62;
constexpr int kTurnedCopies = 4000;

/// A limb-shaped sprite: an anti-aliased capsule, the kind most turned copies of play draw.
hm::Image LimbSprite() {
  hm::Image image(kSpriteWidth, kSpriteHeight);
  image.FillCapsule(kSpriteWidth * 0.5f, kSpriteWidth * 0.5f, kSpriteWidth * 0.5f,
                    kSpriteHeight - kSpriteWidth * 0.5f, kSpriteWidth * 0.5f - 1, hm::Color{0.1f, 0.1f, 0.12f, 1});
  return image;
}

/// The turn and place of turned copy i, spread over the frame and over angles off the quarters.
float TurnOf(int i) { return 3.0f + static_cast<float>(i % 97) * 3.7f; }
float PlaceX(int i) { return 700.0f + static_cast<float>(i * 37 % 480); }
float PlaceY(int i) { return 400.0f + static_cast<float>(i * 53 % 270); }

/// SDL's software renderer turning the sprite straight from its texture, as it does for any
/// turned copy, sampling as the engine's copy does: bilinear (`smooth`, every picture of the game)
/// or nearest. SDL's own textures start nearest unless told, and its nearest turn reads one texel
/// a pixel where a bilinear one reads four, so the two must be timed alike.
double SdlTurnedCopyUs(const hm::Image& sprite, bool smooth) {
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = frame ? SDL_CreateSoftwareRenderer(frame) : nullptr;
  // In the frame's channel order, as the engine keeps its software textures, so that SDL takes
  // its fastest blend.
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                                      sprite.Width(), sprite.Height())
                                  : nullptr;
  std::vector<std::uint32_t> texels(static_cast<size_t>(sprite.Width()) * static_cast<size_t>(sprite.Height()));
  double us = 0;
  if (texture &&
      SDL_ConvertPixels(sprite.Width(), sprite.Height(), SDL_PIXELFORMAT_RGBA32, sprite.Data(), sprite.Width() * 4,
                        SDL_PIXELFORMAT_ARGB8888, texels.data(), sprite.Width() * 4) == 0 &&
      SDL_UpdateTexture(texture, nullptr, texels.data(), sprite.Width() * 4) == 0 &&
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) == 0 &&
      SDL_SetTextureScaleMode(texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest) == 0) {
    const auto start = Clock::now();
    for (int i = 0; i < kTurnedCopies; ++i) {
      const SDL_FRect to{PlaceX(i) - kSpriteWidth * 0.5f, PlaceY(i) - kSpriteHeight * 0.5f, kSpriteWidth, kSpriteHeight};
      SDL_RenderCopyExF(renderer, texture, nullptr, &to, TurnOf(i), nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderFlush(renderer);
    us = Microseconds(Clock::now() - start) / kTurnedCopies;
  } else {
    std::fprintf(stderr, "bench_frame: SDL's turned copy could not be set up: %s\n", SDL_GetError());
  }
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (frame) SDL_FreeSurface(frame);
  return us;
}

/// The engine's renderer drawing the same sprite at the same places and turns, on one thread as
/// SDL's does: a frame this large would otherwise be kept back and drawn in bands by as many
/// threads as the benchmark has cores.
double TurnedCopyUs(const hm::Image& sprite, bool smooth) {
  hm::BandPool oneThread(0);
  hm::Renderer renderer;
  renderer.UseBands(oneThread);
  if (!renderer.CreateHeadless(kWidth, kHeight)) return 0;
  const hm::TextureId id = renderer.CreateTexture(sprite, smooth);
  renderer.Clear(hm::Color::Black());
  renderer.DrawTexture(id, PlaceX(0), PlaceY(0), kSpriteWidth, kSpriteHeight, TurnOf(0));
  const auto start = Clock::now();
  for (int i = 0; i < kTurnedCopies; ++i)
    renderer.DrawTexture(id, PlaceX(i), PlaceY(i), kSpriteWidth, kSpriteHeight, TurnOf(i));
  // A translucent fill lands everything queued before it.
  renderer.FillRect({0, 0, 1, 1}, hm::Color{0, 0, 0, 0.5f});
  const double us = Microseconds(Clock::now() - start) / kTurnedCopies;
  return us;
}

Baselines MeasureBaselines() {
  const hm::Image sprite = LimbSprite();
  Baselines b;
  b.frameMemcpyMs = hm::bench::FrameMemcpyMs(kWidth, kHeight);
  // Alternated, so that a neighbour's load falls on both alike.
  std::vector<double> sdl, engine, sdlNearest, engineNearest;
  for (int i = 0; i < 3; ++i) {
    sdl.push_back(SdlTurnedCopyUs(sprite, true));
    engine.push_back(TurnedCopyUs(sprite, true));
    sdlNearest.push_back(SdlTurnedCopyUs(sprite, false));
    engineNearest.push_back(TurnedCopyUs(sprite, false));
  }
  b.sdlTurnedCopyUs = Median(sdl);
  b.turnedCopyUs = Median(engine);
  b.sdlNearestTurnedCopyUs = Median(sdlNearest);
  b.nearestTurnedCopyUs = Median(engineNearest);
  return b;
}

/// The scale sweep: the same busy play with more spawners, so that the cost per stickman
/// alive can be compared between a crowd like the benchmark's and one several times larger.
constexpr int kSweepExtraSpawners[] = {3, 110};
constexpr int kSweepWarmUpFrames = 1200;
constexpr int kSweepMeasuredFrames = 600;
/// How crowded the field gets, and so what Box2D's broad phase has to sort out, differs much
/// from one game to the next: each crowd is played with each of these seeds.
constexpr unsigned kSweepSeeds[] = {7, 8, 9};

/// One crowd of the sweep: medians per stickman alive, µs, of the whole update, of Box2D's own
/// step (as Box2D times it, the engine's contact filter included) and of the rest of the update
/// (in frames of one step); the average crowd and bodies.
struct CrowdCost {
  double updateUs = 0, box2dUs = 0, restUs = 0, alive = 0, bodies = 0;
};

struct CrowdSamples {
  std::vector<double> update, box2d, rest;
  double crowd = 0, bodies = 0;
};

void PlayCrowd(int extra, unsigned seed, CrowdSamples& out) {
  hm::World::ResetStatics();
  hm::Renderer renderer;
  if (!renderer.CreateHeadless(kWidth, kHeight)) return;
  hm::World world;
  world.random.Seed(seed);
  hm::SpawnerWave::runSeed = seed;
  hm::bench::WireToScreen(world, renderer, kWidth, kHeight);
  hm::PhysicsWorld& physics = hm::PhysicsWorld::Of(world);
  hm::RenderSystem::Of(world).drawFrame = false;
  hm::content::RegisterScenes(world, &renderer);
  world.LoadScene(hm::kPlaySceneIndex);
  world.RunFrame(kFrame);
  Quicken(world, extra);
  for (int frame = 0; frame < kSweepWarmUpFrames + kSweepMeasuredFrames; ++frame) {
    hm::HealthManager::health = kEndlessLives;
    Swipe(world.input, frame);
    const long long stepsBefore = world.time.physicsStepCount;
    const auto start = Clock::now();
    world.RunFrame(kFrame);
    const double us = Microseconds(Clock::now() - start);
    if (frame < kSweepWarmUpFrames) continue;
    const double n = static_cast<double>(world.FindObjectsOfType<hm::ScriptManager>().size());
    out.crowd += n;
    out.bodies += static_cast<double>(physics.BodyCount());
    if (n <= 0) continue;
    out.update.push_back(us / n);
    // Box2D keeps the times of its latest step only.
    if (world.time.physicsStepCount != stepsBefore + 1) continue;
    const double box2dUs = physics.Box2D().GetProfile().step * 1000;
    out.box2d.push_back(box2dUs / n);
    out.rest.push_back((us - box2dUs) / n);
  }
}

CrowdCost UpdatePerStickman(int extra) {
  CrowdSamples all;
  for (unsigned seed : kSweepSeeds) PlayCrowd(extra, seed, all);
  const double frames = static_cast<double>(kSweepMeasuredFrames * std::size(kSweepSeeds));
  return {Median(all.update), Median(all.box2d), Median(all.rest), all.crowd / frames, all.bodies / frames};
}

/// Further crowds, as numbers of spawners added, may be asked for after the two. Each crowd is
/// played once per seed, and the medians are over all their frames.
int Sweep(const std::vector<int>& further) {
  hm::PrefStore prefs;
  hm::bench::OpenPlayedCareer(prefs);
  hm::SetPrefs(&prefs);
  hm::Saves::LoadCareer();
  std::vector<int> extras(std::begin(kSweepExtraSpawners), std::end(kSweepExtraSpawners));
  extras.insert(extras.end(), further.begin(), further.end());
  std::vector<CrowdCost> costs;
  for (int extra : extras) {
    const CrowdCost& c = costs.emplace_back(UpdatePerStickman(extra));
    std::printf("crowd of %.0f stickmen, %.0f bodies, per stickman: Box2D's step %.2f us, the rest %.2f us\n",
                c.alive, c.bodies, c.box2dUs, c.restUs);
    std::printf("update_us_per_stickman at %.0f alive: %.2f\n", c.alive, c.updateUs);
  }
  auto over = [](double a, double b) { return b > 0 ? a / b : 0.0; };
  const CrowdCost& small = costs[0];
  std::printf("update_per_stickman_large_over_small: %.2f\n", over(costs[1].updateUs, small.updateUs));
  std::printf("outside_box2d_per_stickman_large_over_small: %.2f\n", over(costs[1].restUs, small.restUs));
  for (size_t i = 2; i < costs.size(); ++i)
    std::printf("update_per_stickman_at_%.0f_over_small: %.2f (outside Box2D %.2f)\n", costs[i].alive,
                over(costs[i].updateUs, small.updateUs), over(costs[i].restUs, small.restUs));
  hm::SetPrefs(nullptr);
  SDL_Quit();
  return 0;
}

/// Time spent drawing widgets in the latest DrawFrame, µs.
double g_widgetsUs = 0;

/// Draws the frame as the game does (world, then widgets, then shown) and returns the time taken.
double DrawFrame(hm::RenderSystem& render) {
  render.drawFrame = true;
  const auto start = Clock::now();
  render.Render();
  render.renderer->Present();
  const double us = Microseconds(Clock::now() - start);
  render.drawFrame = false;
  return us;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bench_frame: SDL could not start: %s\n", SDL_GetError());
    return 1;
  }
  if (argc > 2 && std::string(argv[1]) == "--size") {
    int w = 0, h = 0;
    if (std::sscanf(argv[2], "%dx%d", &w, &h) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192) {
      std::fprintf(stderr, "bench_frame: --size wants WxH between 16 and 8192, got \"%s\"\n", argv[2]);
      return 2;
    }
    kWidth = w;
    kHeight = h;
    argv += 2;
    argc -= 2;
  }
  // The turned copies alone, over and over, for a profiler to look at: bilinear as the game
  // draws them, or both sides nearest with `--turned nearest`.
  if (argc > 1 && std::string(argv[1]) == "--turned") {
    const hm::Image sprite = LimbSprite();
    const bool smooth = !(argc > 2 && std::string(argv[2]) == "nearest");
    std::vector<double> sdl, engine;
    for (int i = 0; i < 50; ++i) {
      if (!std::getenv("ENGINE_ONLY")) sdl.push_back(SdlTurnedCopyUs(sprite, smooth));
      engine.push_back(TurnedCopyUs(sprite, smooth));
    }
    std::printf("sdl_turned_copy_us: %.2f\nturned_copy_us: %.2f\nturned_over_sdl: %.2f\n", Median(sdl),
                Median(engine), Median(engine) / Median(sdl));
    SDL_Quit();
    return 0;
  }
  if (argc > 1 && std::string(argv[1]) == "--sweep") {
    std::vector<int> further;
    for (int i = 2; i < argc; ++i) further.push_back(std::atoi(argv[i]));
    return Sweep(further);
  }
  hm::World::ResetStatics();
  hm::PrefStore prefs;
  hm::bench::OpenPlayedCareer(prefs);
  hm::SetPrefs(&prefs);
  hm::Saves::LoadCareer();

  int rc = 0;
  const Baselines baselines = MeasureBaselines();
  {
    hm::Renderer renderer;
    if (!renderer.CreateHeadless(kWidth, kHeight)) return 1;
    hm::World world;
    world.random.Seed(kSeed);
    // Every run plays the same game, waves included.
    hm::SpawnerWave::runSeed = kSeed;
    hm::UiSystem& ui = hm::bench::WireToScreen(world, renderer, kWidth, kHeight);
    hm::RenderSystem& render = hm::RenderSystem::Of(world);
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

    std::vector<double> update, updateCpu, draw, drawWidgets, gameOverWidgets;
    std::vector<int> drawFrames;
    std::vector<FrameRecord> records;
    long long allocations = 0;
    size_t stickmen = 0, objects = 0;
    double firstDrawUs = -1;
    for (int frame = 0; frame < kWarmUpFrames + kMeasuredFrames; ++frame) {
      hm::HealthManager::health = kEndlessLives;
      Swipe(world.input, frame);
      const bool measured = frame >= kWarmUpFrames;
      const long long before = g_allocations.load(std::memory_order_relaxed);
      const long long stepsBefore = world.time.physicsStepCount;
      const size_t objectsBefore = world.ObjectCount();
      const double cpuBefore = ThreadCpuUs();
      const auto start = Clock::now();
      world.RunFrame(kFrame);
      const auto spent = Clock::now() - start;
      const double cpu = ThreadCpuUs() - cpuBefore;
      if (!measured) {
        // The warm-up is drawn at the measured stretch's rhythm, as play draws every frame before
        // the ones timed: left undrawn, the stretch's first frames made the board's picture and
        // every text's block at once, a start that play pays in its load, not at its 900th frame.
        if (frame % kDrawEvery == 0) {
          const double us = DrawFrame(render);
          if (firstDrawUs < 0) firstDrawUs = us;
        }
        continue;
      }
      const long long allocated = g_allocations.load(std::memory_order_relaxed) - before;
      allocations += allocated;
      update.push_back(Microseconds(spent));
      updateCpu.push_back(cpu);
      const size_t alive = world.FindObjectsOfType<hm::ScriptManager>().size();
      records.push_back({frame, Microseconds(spent), cpu, world.time.physicsStepCount - stepsBefore, allocated,
                         static_cast<long>(world.ObjectCount()) - static_cast<long>(objectsBefore), alive});
      stickmen += alive;
      objects += world.ObjectCount();
      if (frame % kDrawEvery == 0) {
        draw.push_back(DrawFrame(render));
        drawFrames.push_back(frame);
        drawWidgets.push_back(g_widgetsUs);
      }
    }

    // A saw's zoom over the busy field: the view moves every frame.
    std::vector<double> zoom;
    if (hm::Camera* camera = hm::Camera::Main(world)) {
      const hm::Vec3 rest = camera->object().Position();
      const float restSize = camera->orthographicSize;
      for (int frame = 0; frame < kZoomFrames; ++frame) {
        hm::HealthManager::health = kEndlessLives;
        world.RunFrame(kFrame);
        const float t = std::sin(static_cast<float>(frame) / (kZoomFrames - 1) * 3.14159265f);
        camera->object().SetPosition({rest.x + (kZoomX - rest.x) * t, rest.y + (kZoomY - rest.y) * t, rest.z});
        camera->orthographicSize = restSize + (kZoomSize - restSize) * t;
        zoom.push_back(DrawFrame(render));
      }
      camera->object().SetPosition(rest);
      camera->orthographicSize = restSize;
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
    std::sort(records.begin(), records.end(), [](const FrameRecord& a, const FrameRecord& b) { return a.us > b.us; });
    std::printf("slowest updates (frame, us, of it processor us, physics steps, objects made less removed, "
                "allocations, stickmen):\n");
    for (size_t i = 0; i < records.size() && i < kWorstFramesListed; ++i) {
      const FrameRecord& r = records[i];
      std::printf("  %d %.0f %.0f %lld %+ld %lld %zu%s\n", r.frame, r.us, r.cpuUs, r.steps, r.objectsChange,
                  r.allocations, r.stickmen, r.frame % kDrawEvery == 1 ? " (after a drawn frame)" : "");
    }
    std::vector<size_t> slowDraws(draw.size());
    for (size_t i = 0; i < slowDraws.size(); ++i) slowDraws[i] = i;
    std::sort(slowDraws.begin(), slowDraws.end(), [&](size_t a, size_t b) { return draw[a] > draw[b]; });
    std::printf("slowest draws (frame, ms):");
    for (size_t i = 0; i < slowDraws.size() && i < kWorstFramesListed; ++i)
      std::printf(" %d %.2f", drawFrames[slowDraws[i]], draw[slowDraws[i]] / 1000);
    std::printf("\n");
    std::printf("stickmen: %.0f\n", static_cast<double>(stickmen) / frames);
    std::printf("objects: %.0f\n", static_cast<double>(objects) / frames);
    std::printf("update_median_us: %.0f\n", Median(update));
    std::printf("update_p99_us: %.0f\n", Percentile(update, 0.99));
    std::printf("update_max_us: %.0f\n", *std::max_element(update.begin(), update.end()));
    std::printf("update_p99_cpu_us: %.0f\n", Percentile(updateCpu, 0.99));
    std::printf("update_max_cpu_us: %.0f\n", *std::max_element(updateCpu.begin(), updateCpu.end()));
    std::printf("allocs_per_frame: %.1f\n", static_cast<double>(allocations) / frames);
    std::printf("draw_1080p_ms: %.2f\n", Median(draw) / 1000);
    std::printf("draw_gameover_1080p_ms: %.2f\n", Median(gameOver) / 1000);
    std::printf("draw_zoom_1080p_ms: %.2f\n", Median(zoom) / 1000);
    std::printf("draw_zoom_max_1080p_ms: %.2f\n", zoom.empty() ? 0.0 : *std::max_element(zoom.begin(), zoom.end()) / 1000);
    std::printf("frame_memcpy_ms: %.3f\n", baselines.frameMemcpyMs);
    std::printf("sdl_turned_copy_us: %.2f\n", baselines.sdlTurnedCopyUs);
    std::printf("turned_copy_us: %.2f\n", baselines.turnedCopyUs);
    std::printf("draw_over_memcpy: %.1f\n", Median(draw) / 1000 / baselines.frameMemcpyMs);
    std::printf("turned_over_sdl: %.2f\n", baselines.turnedCopyUs / baselines.sdlTurnedCopyUs);
    std::printf("sdl_nearest_turned_copy_us: %.2f\n", baselines.sdlNearestTurnedCopyUs);
    std::printf("nearest_turned_copy_us: %.2f\n", baselines.nearestTurnedCopyUs);
    std::printf("turned_nearest_over_sdl_nearest: %.2f\n",
                baselines.nearestTurnedCopyUs / baselines.sdlNearestTurnedCopyUs);
    std::printf("turned_over_sdl_nearest: %.2f\n", baselines.turnedCopyUs / baselines.sdlNearestTurnedCopyUs);
    std::printf("size: %dx%d\n", kWidth, kHeight);
    std::printf("draw_p99_ms: %.2f\n", Percentile(draw, 0.99) / 1000);
    std::printf("draw_first_ms: %.2f\n", firstDrawUs / 1000);
    std::printf("draw_zoom_over_still: %.2f\n", zoom.empty() ? 0.0 : Median(zoom) / Median(draw));
    std::printf("peak_rss_mb: %.0f\n", PeakRssMb());
    render.afterWorld = nullptr;
  }
  hm::SetPrefs(nullptr);
  SDL_Quit();
  return rc;
}
