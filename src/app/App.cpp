#include "app/App.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "platform/services/Config.h"
#include "app/Options.h"
#include "content/Scenes.h"
#include "content/Sprites.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/automation/InputScript.h"
#include "platform/automation/StateReport.h"
#include "platform/core/World.h"
#include "platform/gfx/Renderer.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Application.h"
#include "platform/services/SdlEvents.h"
#include "platform/ui/UiSystem.h"
#include "platform/web/AssetBundle.h"

namespace hm {

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60;
constexpr double kFrameCap = 1.0 / 60;

/// Turns the scene option into an index; -1 with a message when unknown.
int ResolveScene(World& world, const std::string& scene, std::string& error) {
  if (scene.empty()) return content::FirstSceneIndex();
  bool digits = scene.find_first_not_of("0123456789") == std::string::npos && scene.size() < 6;
  int index = digits ? std::atoi(scene.c_str()) : world.SceneIndexOf(scene);
  if (index < 0 || !world.HasScene(index)) {
    error = "--scene: no scene \"" + scene + "\"";
    return -1;
  }
  return index;
}

void ApplyScriptEvent(const ScriptEvent& e, World& world, std::map<int, int>& releases, int frame) {
  Input& in = world.input;
  switch (e.kind) {
    case ScriptEvent::Kind::PointerDown: in.PushPointerMove({e.x, e.y}); in.PushPointerDown({e.x, e.y}); break;
    case ScriptEvent::Kind::PointerMove: in.PushPointerMove({e.x, e.y}); break;
    case ScriptEvent::Kind::PointerUp: in.PushPointerUp(); break;
    case ScriptEvent::Kind::TouchDown: in.PushTouchDown(e.touchId, {e.x, e.y}); break;
    case ScriptEvent::Kind::TouchMove: in.PushTouchMove(e.touchId, {e.x, e.y}); break;
    case ScriptEvent::Kind::TouchUp: in.PushTouchUp(e.touchId); break;
    case ScriptEvent::Kind::Key: in.PushKey(e.name); break;
    case ScriptEvent::Kind::Click: {
      auto centre = UiSystem::Of(world).WidgetCentreOnScreen(e.name);
      if (!centre) {
        std::fprintf(stderr, "script line %d: frame %d: no active widget named \"%s\"\n", e.line, frame,
                     e.name.c_str());
        break;
      }
      in.PushPointerMove(*centre);
      in.PushPointerDown(*centre);
      releases[frame + 1]++;
      break;
    }
    case ScriptEvent::Kind::Quit: break;
  }
}

}  // namespace

int RunApp(int argc, char** argv) {
  Options opts;
  std::string error;
  if (!ParseOptions(argc, argv, opts, error)) {
    std::fprintf(stderr, "hackmire: %s\n%s", error.c_str(), UsageText().c_str());
    return 2;
  }
  if (opts.help) {
    std::printf("%s", UsageText().c_str());
    return 0;
  }
  if (!opts.configPath.empty() && !Config::Active().Load(opts.configPath, error)) {
    std::fprintf(stderr, "hackmire: %s\n", error.c_str());
    return 2;
  }
  InputScript script;
  if (!opts.scriptPath.empty() && !script.Load(opts.scriptPath, error)) {
    std::fprintf(stderr, "hackmire: %s\n", error.c_str());
    return 2;
  }

  if (opts.headless) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
  }
  SdlEvents::ConfigureHints();
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "hackmire: SDL could not start: %s\n", SDL_GetError());
    return 1;
  }
  World::ResetStatics();
  Application::DetectLanguage();
  Application::OverrideLanguage(opts.lang);
  Application::openForReal = !opts.headless;
  Application::debugKeys = opts.debugKeys;

  PrefStore prefs;
  prefs.Open(opts.prefsPath.empty() ? PrefStore::DefaultPath() : opts.prefsPath);
  SetPrefs(&prefs);

  int exitCode = 0;
  {
    Renderer renderer;
    Options::Size size = opts.ResolvedSize();
    bool drawing = opts.headless ? renderer.CreateHeadless(size.width, size.height)
                                 : renderer.CreateWindow("Hackmire", size.width, size.height, opts.fullscreen, true);
    if (!drawing) std::fprintf(stderr, "hackmire: running without drawing\n");

    Mixer mixer;
    AudioDevice device;
    if (!opts.headless) device.Open(mixer);
    AudioSource::mixer = &mixer;

    World world;
    world.random.Seed(opts.seed);
    PhysicsWorld::Of(world);
    RenderSystem& render = RenderSystem::Of(world);
    render.renderer = drawing ? &renderer : nullptr;
    render.present = false;
    UiSystem& ui = UiSystem::Of(world);
    ui.renderer = drawing ? &renderer : nullptr;
    ui.drawInRender = false;
    ui.screenSize = {static_cast<float>(size.width), static_cast<float>(size.height)};
    render.afterWorld = [&ui] { ui.Draw(); };
    StateReport::labels = [&ui](World&) { return ui.ActiveLabels(); };
    content::ConfigureOptions(opts);
    content::RegisterScenes(world, drawing ? &renderer : nullptr);
    AssetBundle::SetRenderer(drawing ? &renderer : nullptr);

    int first = ResolveScene(world, opts.scene, error);
    if (first < 0) {
      std::fprintf(stderr, "hackmire: %s\n", error.c_str());
      exitCode = 2;
    } else {
      world.LoadScene(first);
      for (auto& shot : opts.screenshots)
        if (opts.frames >= 0 && shot.frame >= opts.frames)
          std::fprintf(stderr, "hackmire: screenshot %s@%d is past the last frame\n", shot.path.c_str(), shot.frame);

      SdlEvents events;
      std::map<int, int> clickReleases;
      std::vector<float> scratch(static_cast<size_t>(AudioClip::sampleRate / 60 * 2 + 8));
      Uint64 last = SDL_GetPerformanceCounter();
      const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
      for (int frame = 0; opts.frames < 0 || frame < opts.frames; ++frame) {
        bool open = events.Pump(world.input, renderer.Window());
        if (!open) break;
        if (auto it = clickReleases.find(frame); it != clickReleases.end()) {
          world.input.PushPointerUp();
          clickReleases.erase(it);
        }
        bool quitAfter = false;
        for (const ScriptEvent& e : script.EventsAt(frame)) {
          if (e.kind == ScriptEvent::Kind::Quit) quitAfter = true;
          ApplyScriptEvent(e, world, clickReleases, frame);
        }
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = opts.headless ? kHeadlessFrameTime : static_cast<float>((now - last) / freq);
        last = now;
        world.RunFrame(dt);
        for (auto& shot : opts.screenshots)
          if (shot.frame == frame && drawing && !renderer.Screenshot(shot.path))
            std::fprintf(stderr, "hackmire: screenshot %s failed\n", shot.path.c_str());
        if (drawing) renderer.Present();
        if (!device.IsOpen()) mixer.Mix(scratch.data(), AudioClip::sampleRate / 60, 2);
        if (quitAfter || Application::quitRequested()) break;
        if (!opts.headless) {
          double spent = (SDL_GetPerformanceCounter() - now) / freq;
          if (spent < kFrameCap) SDL_Delay(static_cast<Uint32>((kFrameCap - spent) * 1000));
        }
      }
      if (!opts.stateOut.empty() && !StateReport::Write(world, opts.stateOut)) exitCode = 1;
      if (opts.headless) content::PrintRunAccount(world);
    }
    StateReport::labels = nullptr;
    render.afterWorld = nullptr;
    content::ReleaseSprites();
    AssetBundle::SetRenderer(nullptr);
    AudioSource::mixer = nullptr;
    device.Close();
  }
  SetPrefs(nullptr);
  SDL_Quit();
  return exitCode;
}

}  // namespace hm
