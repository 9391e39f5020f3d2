#include "app/App.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/SessionStart.h"
#include "content/AppIcon.h"
#include "content/PlayScene.h"
#include "content/Scenes.h"
#include "content/Sprites.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/automation/InputScript.h"
#include "platform/automation/StateReport.h"
#include "platform/core/WarmUp.h"
#include "platform/core/World.h"
#include "platform/gfx/Renderer.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/StoreLock.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Application.h"
#include "platform/services/Config.h"
#include "platform/services/FileKind.h"
#include "platform/services/OutputFile.h"
#include "platform/services/SdlEvents.h"
#include "platform/ui/UiSystem.h"
#include "platform/web/AssetBundle.h"
#include "round/SpawnerWave.h"
#include "progression/Saves.h"
#include "platform/core/Log.h"

namespace hm {

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60;
constexpr double kFrameCap = 1.0 / 60;
/// Seconds of a start stage's slice: short enough that a phone's slower task stays short.
constexpr double kAheadSlice = 0.008;
constexpr double kSettleSeconds = 2;

/// Turns the scene option into an index; -1 with a message when unknown.
int ResolveScene(World& world, const std::string& scene, std::string& error) {
  if (scene.empty()) return content::FirstSceneIndex();
  bool digits = scene.find_first_not_of("0123456789") == std::string::npos && scene.size() < 6;
  int index = digits ? std::atoi(scene.c_str()) : world.SceneIndexOf(scene);
  if (index < 0 || !world.HasScene(index)) {
    std::string known;
    for (const std::string& name : world.SceneNames())
      known += (known.empty() ? "" : ", ") + (name.find(' ') == std::string::npos ? name : "\"" + name + "\"");
    error = "--scene: no scene " + Quote(scene) + "; the scenes are " + known + " (or their index)";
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
        Warn("script line %d: frame %d: no active widget named \"%s\"", e.line, frame,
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

bool ShotAt(const Options& options, int frame) {
  for (const Options::Screenshot& shot : options.screenshots)
    if (shot.frame == frame) return true;
  return false;
}

/// The files the run will write or keep its store in, looked at before anything opens them.
bool CheckGivenFiles(const Options& options, std::string& error) {
  auto usable = [&error](const char* option, const std::string& path, FileUse use) {
    std::string why;
    if (path.empty() || UsableKind(path, use, why)) return true;
    error = std::string(option) + " " + Quote(path) + " " + why + ", not a regular file";
    return false;
  };
  if (!usable("--prefs", options.prefsPath, FileUse::Store)) return false;
  if (!usable("--state-out", options.stateOut, FileUse::Output)) return false;
  if (!usable("--record", options.recordPath, FileUse::Output)) return false;
  for (const Options::Screenshot& shot : options.screenshots)
    if (!usable("--screenshot", shot.path, FileUse::Output)) return false;
  return true;
}

/// The store a run keeps its career in: empty for a headless run without --prefs, which plays
/// on a throwaway store so that tests, bots and benchmarks may run side by side with each
/// other and the game, and for a replay, which brings its own store in memory.
std::string StorePathOf(const Options& options, bool replaying) {
  if ((options.headless && options.prefsPath.empty()) || replaying) return {};
  return options.prefsPath.empty() ? PrefStore::DefaultPath() : options.prefsPath;
}

/// Every file of the store at path that a result written over would damage.
std::vector<std::string> StoreFiles(const std::string& store) {
  if (store.empty()) return {};
  std::vector<std::string> files = PrefStore::FilesOf(store);
  files.push_back(StoreLock::LockFileOf(store));
  return files;
}

/// Refuses an output that names the store or a file beside it, under whatever name: the
/// result would be written over the career at the run's end.
bool CheckOutputsOffTheStore(const Options& options, const std::vector<std::string>& storeFiles,
                             std::string& error) {
  auto apart = [&](const char* option, const std::string& path) {
    if (path.empty()) return true;
    for (const std::string& file : storeFiles) {
      if (!SameFile(path, file)) continue;
      error = std::string(option) + " " + Quote(path) + " is " + (file == storeFiles.front() ? "the store " : "") +
              Quote(file) + ", where the game keeps its progress; name another file";
      return false;
    }
    return true;
  };
  if (!apart("--state-out", options.stateOut) || !apart("--record", options.recordPath)) return false;
  for (const Options::Screenshot& shot : options.screenshots)
    if (!apart("--screenshot", shot.path)) return false;
  return true;
}

/// Refuses a screen before anything of its size is made: headless, one larger than the
/// software renderer draws; in a window, one whose frame and screen-sized pictures alone would
/// take more than half the machine's memory.
bool ScreenFits(Options::Size size, bool headless, std::string& error) {
  if (headless && (size.width > Renderer::kSoftwareLargestSide || size.height > Renderer::kSoftwareLargestSide)) {
    error = "--size " + std::to_string(size.width) + "x" + std::to_string(size.height) +
            " is larger than the renderer's largest texture, " + std::to_string(Renderer::kSoftwareLargestSide) +
            "x" + std::to_string(Renderer::kSoftwareLargestSide);
    return false;
  }
#if !defined(__EMSCRIPTEN__)
  // The frame, the backdrop and a couple of full-screen pictures, four bytes a pixel.
  constexpr double kScreenCopies = 4;
  const double needed = kScreenCopies * 4 * size.width * static_cast<double>(size.height);
  const double memory = static_cast<double>(sysconf(_SC_PHYS_PAGES)) * static_cast<double>(sysconf(_SC_PAGESIZE));
  if (memory > 0 && needed > memory / 2) {
    error = "--size " + std::to_string(size.width) + "x" + std::to_string(size.height) + " needs about " +
            std::to_string(static_cast<long long>(needed / (1 << 20))) + " MB for its pictures, more than half of " +
            "this machine's " + std::to_string(static_cast<long long>(memory / (1 << 20))) + " MB";
    return false;
  }
#endif
  return true;
}

/// The bot's tally in the state account; zeros when nobody else plays.
void AddAutoplaySection(const Autoplay* bot) {
  StateReport::AddSection("autoplay", [bot](World&) {
    return nlohmann::json{{"swipes", bot ? bot->swipes : 0}, {"cuts", bot ? bot->cuts : 0}};
  });
}

/// The store's values in the state account, so that a replay's end can be held against the live one's.
void AddStoreSection(const PrefStore* prefs) {
  StateReport::AddSection("store", [prefs](World&) {
    return prefs ? StoreValuesJson(prefs->Values()) : nlohmann::json::object();
  });
}

}  // namespace

/// Everything a run holds between its stages, in the order it is made; TearDown frees it in
/// the reverse order (the world before the devices it draws and plays on).
struct App::Run {
  Options options;
  InputScript script;
  Session session;        ///< --record and --replay
  Input replayedOver;     ///< a replay's own window events, read only for the window's closing
  int exitCode = 0;
  bool sdlStarted = false;
  bool started = false;  ///< the first scene was asked for: the run has an account to give
  std::string prefsPath;  ///< the store file; empty for a headless run's throwaway store
  StoreLock storeLock;    ///< held from before the store opens until after it closes
  std::unique_ptr<PrefStore> prefs;
  std::unique_ptr<Renderer> renderer;
  bool drawing = false;
  bool seen = true;  ///< false while something hides the screen: nothing to draw for
  double warmUpBudget = 0;  ///< seconds; 0 for the warm-up's own
  std::unique_ptr<Mixer> mixer;
  std::unique_ptr<AudioDevice> device;
  bool soundLater = false;  ///< the device opens at OpenSound, not at SetUp
  bool soundWanted = false;  ///< OpenSound was called
  bool soundTried = false;   ///< the device was asked for, once
  std::unique_ptr<World> world;
  std::unique_ptr<Autoplay> bot;  ///< --autoplay: plays in the player's stead
  SdlEvents events;
  std::map<int, int> clickReleases;  ///< frame -> scripted clicks whose press ends then
  std::vector<float> scratch;        ///< mixing buffer while no audio device pulls samples
  size_t stage = 0;        ///< SetUp's next stage
  bool stageAgain = false;  ///< the stage just run has slices left
  bool setUpFailed = false;
  int frame = 0;
  Uint64 last = 0;        ///< performance counter at the previous frame's start
  Uint64 frameStart = 0;  ///< and at this frame's
  double frequency = 1;
  App::FrameCost cost;
};

App::App() : run_(std::make_unique<Run>()) {}

App::~App() { TearDown(); }

bool App::Parse(int argc, char** argv) {
  Run& r = *run_;
  std::string error;
  if (!ParseOptions(argc, argv, r.options, error)) {
    // The error names the option; the whole usage would bury it.
    Warn("%s (hackmire --help lists the options)", error.c_str());
    r.exitCode = 2;
    return false;
  }
  SetVerbose(r.options.verbose);
  if (r.options.help) {
    std::printf("%s", UsageText().c_str());
    return false;
  }
  if (r.options.version) {
    std::printf("%s", VersionText().c_str());
    return false;
  }
  if (!CheckGivenFiles(r.options, error)) {
    FailStart(error, 2);
    return false;
  }
  if (!r.options.configPath.empty() && !Config::Active().Load(r.options.configPath, error)) {
    FailStart(error, 2);
    return false;
  }
  if (!r.options.scriptPath.empty() && !r.script.Load(r.options.scriptPath, error)) {
    Warn("%s", error.c_str());
    r.exitCode = 2;
    return false;
  }
  if (!r.options.replayPath.empty() && !r.session.LoadReplay(r.options, error)) {
    Warn("%s", error.c_str());
    r.exitCode = 2;
    return false;
  }
  r.prefsPath = StorePathOf(r.options, r.session.IsReplaying());
  std::vector<std::string> storeFiles = StoreFiles(r.prefsPath);
  if (!CheckOutputsOffTheStore(r.options, storeFiles, error)) {
    Warn("%s", error.c_str());
    r.exitCode = 2;
    return false;
  }
  // Looked at again as each output opens: a link made since must not get through either.
  GuardFromOutputs(std::move(storeFiles));
  return true;
}

namespace {

bool StderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

void ShowBox(const std::string& reason) {
  // SDL opens a box of its own even before video starts, or says why it cannot.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Hackmire", reason.c_str(), nullptr) != 0)
    Warn("the message box could not be shown: %s", SDL_GetError());
}

}  // namespace

bool (*StartFailureBox::stderrIsTerminal)() = StderrIsTerminal;
void (*StartFailureBox::show)(const std::string& reason) = ShowBox;

void App::FailStart(const std::string& reason, int exitCode) {
  Run& r = *run_;
  Warn("%s", reason.c_str());
  r.exitCode = exitCode;
  // Only a window run has a player who may not see the line. The offscreen and dummy video
  // drivers have no screen for a box: tests and machines without a display.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const bool noScreen = driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
  if (r.options.headless || noScreen || StartFailureBox::stderrIsTerminal()) return;
  StartFailureBox::show(reason);
}

std::span<const App::Stage> App::Stages() {
  static constexpr Stage kStages[] = {
      {"lock-store", &App::LockStore},       {"start-sdl", &App::StartSdl},     {"open-store", &App::OpenStore},
      {"start-drawing", &App::StartDrawing}, {"start-sound", &App::StartSound}, {"build-world", &App::BuildWorld},
      {"pictures", &App::PaintPictures},     {"scenes", &App::RegisterScenes},  {"first-scene", &App::AskFirstScene},
      {"first-frame-scene", &App::BuildFirstScene}, {"first-frame-texts", &App::MakeFirstTexts},
      {"first-frame-pictures", &App::PaintFirstPictures},
  };
  return kStages;
}

bool App::SetUp() {
  SetUpState state = SetUpState::Going;
  while (state == SetUpState::Going) state = SetUpNext();
  return state == SetUpState::Done;
}

App::SetUpState App::SetUpNext() {
  Run& r = *run_;
  const std::span<const Stage> stages = Stages();
  if (r.setUpFailed) return SetUpState::Failed;
  if (r.stage >= stages.size()) return SetUpState::Done;
  if (!(this->*stages[r.stage].run)()) {
    r.setUpFailed = true;
    return SetUpState::Failed;
  }
  // A stage cut into slices runs again until its last.
  if (std::exchange(r.stageAgain, false)) return SetUpState::Going;
  return ++r.stage < stages.size() ? SetUpState::Going : SetUpState::Done;
}

const char* App::NextStageName() const {
  const Run& r = *run_;
  const std::span<const Stage> stages = Stages();
  return r.setUpFailed || r.stage >= stages.size() ? "" : stages[r.stage].name;
}

bool App::LockStore() {
  Run& r = *run_;
  if (r.prefsPath.empty()) return true;
  // Before anything starts: a second game on the same store stops here.
  std::string lockError;
  if (r.storeLock.Acquire(r.prefsPath, lockError)) return true;
  FailStart(lockError, 1);
  return false;
}

bool App::StartSdl() {
  Run& r = *run_;
  const Options& opts = r.options;
  if (opts.headless) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
  }
  // The window's class (X11) and app id (Wayland) are the menu entry's id, so that taskbars
  // and switchers tie the window to its entry and icon; a value in the environment stays.
  setenv("SDL_VIDEO_X11_WMCLASS", AppId(), 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", AppId(), 0);
  SdlEvents::ConfigureHints();
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    FailStart(std::string("SDL could not start: ") + SDL_GetError(), 1);
    return false;
  }
  r.sdlStarted = true;
  World::ResetStatics();
  Application::DetectLanguage();
  Application::OverrideLanguage(opts.lang);
  Application::openForReal = !opts.headless && !r.session.IsReplaying();
  Application::debugKeys = opts.debugKeys;
  return true;
}

bool App::OpenStore() {
  Run& r = *run_;
  r.prefs = std::make_unique<PrefStore>();
  if (r.session.IsReplaying()) r.session.OpenReplayStore(*r.prefs);
  else if (r.prefsPath.empty()) r.prefs->OpenInMemory();
  else r.prefs->Open(r.prefsPath);
  // A damaged store was moved aside for a fresh one: the lock goes with the name.
  if (std::string lockError; !r.storeLock.Follow(lockError)) {
    Warn("%s", lockError.c_str());
    r.exitCode = 1;
    return false;
  }
  r.session.NoteStore(*r.prefs);
  SetPrefs(r.prefs.get());
  AddStoreSection(r.prefs.get());
  // Whatever scene comes first, every later save writes loaded values.
  Saves::LoadCareer();
  return true;
}

bool App::StartDrawing() {
  Run& r = *run_;
  const Options& opts = r.options;
  r.renderer = std::make_unique<Renderer>();
  const Options::Size size = opts.ResolvedSize();
  if (std::string error; !ScreenFits(size, opts.headless, error)) {
    Warn("%s", error.c_str());
    r.exitCode = 2;
    return false;
  }
  r.drawing = opts.headless ? r.renderer->CreateHeadless(size.width, size.height)
                            : r.renderer->CreateWindow("Hackmire", size.width, size.height, opts.fullscreen, true,
                                                       opts.renderer == "gpu"        ? RendererChoice::Gpu
                                                       : opts.renderer == "software" ? RendererChoice::Software
                                                                                     : RendererChoice::Auto);
  if (!r.drawing) {
    Warn("running without drawing");
    return true;
  }
  if (!opts.headless) {
    // A settled shop, a paused round, a dialog: a window need not draw or show a frame it shows
    // already. Headless runs draw only the frames they read.
    r.renderer->HoldUnchangedFrames(true);
    // Drawn as the menu's icons are; 64 pixels is what taskbars and switchers ask of a window.
    r.renderer->SetWindowIcon(pictures::AppIcon(64, false));
    Tell("renderer: %s", r.renderer->ChoiceText().c_str());
  }
  // Every frame and full-screen picture is a texture of the screen's size.
  const TextureSize largest = r.renderer->LargestTexture();
  if (size.width <= largest.width && size.height <= largest.height) return true;
  Warn("--size %dx%d is larger than the renderer's largest texture, %dx%d", size.width,
       size.height, largest.width, largest.height);
  r.exitCode = 2;
  return false;
}

bool App::StartSound() {
  Run& r = *run_;
  r.mixer = std::make_unique<Mixer>();
  r.device = std::make_unique<AudioDevice>();
  if (!r.soundLater || r.soundWanted) OpenSound();
  AudioSource::mixer = r.mixer.get();
  return true;
}

bool App::BuildWorld() {
  Run& r = *run_;
  const Options& opts = r.options;
  Renderer* drawOn = r.drawing ? r.renderer.get() : nullptr;
  const Options::Size size = opts.ResolvedSize();
  r.world = std::make_unique<World>();
  World& world = *r.world;
  world.random.Seed(opts.seed);
  if (r.warmUpBudget > 0) WarmUp::Of(world).budget = r.warmUpBudget;
  PhysicsWorld::Of(world);
  RenderSystem& render = RenderSystem::Of(world);
  render.renderer = drawOn;
  // Headless runs draw only the frames a screenshot asks for; the camera must know the
  // screen's shape from the first frame on, not from the first drawn one.
  if (drawOn && drawOn->PixelWidth() > 0 && drawOn->PixelHeight() > 0)
    render.screen = {drawOn->PixelWidth(), drawOn->PixelHeight()};
  render.present = false;
  UiSystem& ui = UiSystem::Of(world);
  ui.renderer = drawOn;
  ui.drawInRender = false;
  ui.screenSize = {static_cast<float>(size.width), static_cast<float>(size.height)};
  render.afterWorld = [&ui] { ui.Draw(); };
  StateReport::labels = [&ui](World&) { return ui.ActiveLabels(); };
  content::SetBladeForTrials(world, opts.blade);
  // A seeded run repeats exactly, its waves' shuffles included.
  if (const auto waveSeed = r.session.WaveSeed(opts)) SpawnerWave::runSeed = *waveSeed;
  return true;
}

bool App::PaintPictures() {
  Run& r = *run_;
  // The pictures drawn at once take a stage of their own, in slices; the scenes' registration
  // finds them made.
  r.stageAgain = !content::LoadSprites(*r.world, r.drawing ? r.renderer.get() : nullptr, AheadSlice());
  return true;
}

bool App::RegisterScenes() {
  Run& r = *run_;
  Renderer* drawOn = r.drawing ? r.renderer.get() : nullptr;
  content::RegisterScenes(*r.world, drawOn);
  AssetBundle::SetRenderer(drawOn);
  return true;
}

void App::SetWarmUpBudget(double seconds) { run_->warmUpBudget = seconds; }

void App::SetSeen(bool seen) {
  Run& r = *run_;
  // What the screen showed before it was hidden may be gone: the first frame seen again is shown.
  if (seen && !r.seen && r.renderer) r.renderer->ForgetShownFrame();
  r.seen = seen;
}

const App::FrameCost& App::LastFrameCost() const { return run_->cost; }

void App::OpenSoundLater() { run_->soundLater = true; }

void App::OpenSound() {
  Run& r = *run_;
  r.soundWanted = true;
  // One try: a device that would not open is not asked for again at every touch.
  if (r.options.headless || !r.device || r.soundTried) return;
  r.soundTried = true;
  r.device->Open(*r.mixer);
}

bool App::AskFirstScene() {
  Run& r = *run_;
  const Options& opts = r.options;
  World& world = *r.world;
  std::string error;
  const int first = ResolveScene(world, opts.scene, error);
  if (first < 0) {
    Warn("%s", error.c_str());
    r.exitCode = 2;
    return false;
  }
  world.LoadScene(first);
  if (!StartSession(first)) return false;
  if (opts.autoplay) r.bot = std::make_unique<Autoplay>(opts.seed);
  AddAutoplaySection(r.bot.get());
  r.started = true;
  for (const Options::Screenshot& shot : opts.screenshots)
    if (opts.frames >= 0 && shot.frame >= opts.frames)
      Warn("screenshot %s@%d is past the last frame", shot.path.c_str(), shot.frame);
  r.scratch.resize(static_cast<size_t>(AudioClip::kSampleRate / 60 * 2 + 8));
  r.frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  r.last = SDL_GetPerformanceCounter();
  return true;
}

bool App::BuildFirstScene() {
  run_->world->LoadPendingScene();
  return true;
}

std::function<bool()> App::AheadSlice() const {
  // A browser task of its own each: the tab paints and answers between them.
  const Uint64 until = SDL_GetPerformanceCounter() + static_cast<Uint64>(kAheadSlice * SDL_GetPerformanceFrequency());
  return [until] { return SDL_GetPerformanceCounter() < until; };
}

bool App::MakeFirstTexts() {
  Run& r = *run_;
  // A headless run draws only the frames it reads, seldom the first.
  if (r.drawing && !r.options.headless) r.stageAgain = !UiSystem::Of(*r.world).PrepareShownTexts(AheadSlice());
  return true;
}

bool App::PaintFirstPictures() {
  Run& r = *run_;
  if (!r.drawing || r.options.headless) return true;
  const std::function<bool()> inTime = AheadSlice();
  const bool done = RenderSystem::Of(*r.world).PaintAhead(inTime) && UiSystem::Of(*r.world).PaintShownPictures(inTime);
  r.stageAgain = !done;
  return true;
}

bool App::Step() {
  Run& r = *run_;
  if (!r.started) return false;
  const Options& opts = r.options;
  if (opts.frames >= 0 && r.frame >= opts.frames) return false;
  World& world = *r.world;
  const bool replaying = r.session.IsReplaying();
  if (!r.events.Pump(replaying ? r.replayedOver : world.input, r.renderer->Window())) return false;
  if (r.events.TakeExposed() && r.drawing) r.renderer->ForgetShownFrame();
  r.replayedOver.Reset();
  const int frame = r.frame;
  bool quitAfter = false;
  if (!replaying) quitAfter = FeedLiveInput(r, frame);
  r.frameStart = SDL_GetPerformanceCounter();
  float dt = opts.headless ? kHeadlessFrameTime : static_cast<float>((r.frameStart - r.last) / r.frequency);
  r.last = r.frameStart;
  if (replaying) {
    const std::optional<float> recorded = r.session.FeedFrame(frame, world.input);
    if (!recorded) return false;
    dt = *recorded;
  }
  if (r.session.IsRecording()) {
    const auto [width, height] = ScreenOf(r);
    r.session.RecordFrame(dt, world.input, width, height);
  }
  // Nobody sees a headless frame unless it is captured, so only those are drawn.
  const bool shot = ShotAt(opts, frame);
  const bool draw = r.drawing && ((!opts.headless && r.seen) || shot);
  RenderSystem& render = RenderSystem::Of(world);
  render.drawFrame = draw;
  const Uint64 runStart = SDL_GetPerformanceCounter();
  world.RunFrame(dt);
  const double ran = static_cast<double>(SDL_GetPerformanceCounter() - runStart) / r.frequency;
  r.cost.drawSeconds = draw ? render.lastDrawSeconds : 0;
  r.cost.stepSeconds = std::max(0.0, ran - r.cost.drawSeconds);
  r.cost.drawn = draw;
  // A screenshot asked for and not written fails the run, as a state account does.
  if (shot)
    for (const Options::Screenshot& s : opts.screenshots) {
      std::string why = "nothing is drawn in this run";
      if (s.frame != frame || (r.drawing && r.renderer->Screenshot(s.path, why))) continue;
      Warn("screenshot %s@%d failed: %s", s.path.c_str(), s.frame, why.c_str());
      r.exitCode = 1;
    }
  const Uint64 presentStart = SDL_GetPerformanceCounter();
  r.cost.shown = draw && r.renderer->Present();
  r.cost.presentSeconds = static_cast<double>(SDL_GetPerformanceCounter() - presentStart) / r.frequency;
  // Saves that found the store held by another program go in once it is free.
  Prefs().Retry();
  if (!r.device->IsOpen()) r.mixer->Mix(r.scratch.data(), AudioClip::kSampleRate / 60, 2);
  ++r.frame;
  return !quitAfter && !Application::quitRequested();
}

bool App::StartSession(int firstScene) {
  Run& r = *run_;
  const auto [width, height] = ScreenOf(r);
  const Options::Size asked = r.options.ResolvedSize();
  if (r.session.IsReplaying() && (width != asked.width || height != asked.height))
    Warn("--replay: the screen is %dx%d, the recording's %dx%d; the replay may part from it",
         width, height, asked.width, asked.height);
  std::string error;
  if (r.session.StartRecording(r.options, firstScene, width, height, error)) return true;
  Warn("%s", error.c_str());
  r.exitCode = 2;
  return false;
}

bool App::FeedLiveInput(Run& r, int frame) {
  World& world = *r.world;
  if (auto it = r.clickReleases.find(frame); it != r.clickReleases.end()) {
    world.input.PushPointerUp();
    r.clickReleases.erase(it);
  }
  bool quitAfter = false;
  for (const ScriptEvent& e : r.script.EventsAt(frame)) {
    if (e.kind == ScriptEvent::Kind::Quit) quitAfter = true;
    ApplyScriptEvent(e, world, r.clickReleases, frame);
  }
  if (r.bot) r.bot->Drive(world, UiSystem::Of(world));
  return quitAfter;
}

std::pair<int, int> App::ScreenOf(const Run& r) {
  if (r.drawing) return {r.renderer->PixelWidth(), r.renderer->PixelHeight()};
  const Options::Size size = r.options.ResolvedSize();
  return {size.width, size.height};
}

double App::IdleSeconds() const {
  const Run& r = *run_;
  if (!r.started || r.options.headless) return 0;
  const double spent = static_cast<double>(SDL_GetPerformanceCounter() - r.frameStart) / r.frequency;
  return spent < kFrameCap ? kFrameCap - spent : 0;
}

int App::TearDown() {
  Run& r = *run_;
  if (r.started) {
    r.started = false;
    if (!r.options.stateOut.empty() && !StateReport::Write(*r.world, r.options.stateOut)) r.exitCode = 1;
    if (r.options.headless) content::PrintRunAccount(*r.world);
  }
  AddAutoplaySection(nullptr);
  AddStoreSection(nullptr);
  if (std::string error; !r.session.Finish(error)) {
    Warn("%s", error.c_str());
    r.exitCode = 1;
  }
  if (r.world) {
    StateReport::labels = nullptr;
    RenderSystem::Of(*r.world).afterWorld = nullptr;
    AssetBundle::SetRenderer(nullptr);
  }
  if (r.mixer) AudioSource::mixer = nullptr;
  if (r.device) r.device->Close();
  r.world.reset();
  r.device.reset();
  r.mixer.reset();
  r.renderer.reset();
  // Saves a held store refused: a little more time, then they wait beside it for the next start.
  if (r.prefs) r.prefs->Settle(kSettleSeconds);
  if (r.prefs) SetPrefs(nullptr);
  if (r.sdlStarted) {
    r.sdlStarted = false;
    SDL_Quit();
  }
  r.prefs.reset();
  r.storeLock.Release();
  GuardFromOutputs({});
  return r.exitCode;
}

int RunGuarded(int argc, char** argv, int (*run)(int, char**)) {
  std::string what;
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    what = std::string(": ") + e.what();
  } catch (...) {
  }
  std::replace(what.begin(), what.end(), '\n', ' ');
  Warn("stopped by an unexpected error%s", what.c_str());
  return 1;
}

int RunApp(int argc, char** argv) {
  App app;
  if (app.Parse(argc, argv) && app.SetUp()) {
    // With --verbose the run ends telling each frame's own work, the wait for the next one
    // left out: what the renderer chosen costs here (scripts/renderer-bench.sh).
    std::vector<double> work;
    const double msPerTick = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    for (bool more = true; more;) {
      const Uint64 start = SDL_GetPerformanceCounter();
      more = app.Step();
      if (Verbose()) work.push_back(static_cast<double>(SDL_GetPerformanceCounter() - start) * msPerTick);
      if (const double idle = more ? app.IdleSeconds() : 0; idle > 0) SDL_Delay(static_cast<Uint32>(idle * 1000));
    }
    if (!work.empty()) {
      double sum = 0;
      for (double ms : work) sum += ms;
      std::sort(work.begin(), work.end());
      Note("frame work: %zu frames, %.2f ms mean, %.2f ms median, %.2f ms at the 95th percentile", work.size(),
           sum / static_cast<double>(work.size()), work[work.size() / 2], work[work.size() * 95 / 100]);
    }
  }
  return app.TearDown();
}

}  // namespace hm
