#include "app/App.h"
#include "platform/core/Log.h"

#if defined(__EMSCRIPTEN__)
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>

#include "platform/services/PageUpdate.h"

// The page calls this when its "turn sideways" cover hides the game: the same event as a
// window losing focus, so the round pauses exactly as it does then.
extern "C" EMSCRIPTEN_KEEPALIVE void hackmire_focus_lost() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  if (SDL_PushEvent(&e) < 0) hm::Warn("focus loss not queued: %s", SDL_GetError());
}

namespace {

// The game while it runs, for the page's calls.
hm::App* live = nullptr;

}  // namespace

// The page calls this at the player's gestures: only from inside one does every browser let
// sound start, so the device opens at the first (and its cost stays out of the start).
extern "C" EMSCRIPTEN_KEEPALIVE void hackmire_sound_allowed() {
  if (live) live->OpenSound();
}

// The page calls this as its "turn sideways" cover shows (1) and goes (0): nobody sees the
// game under it, so its frames go on undrawn, which spares the phone the drawing.
extern "C" EMSCRIPTEN_KEEPALIVE void hackmire_covered(int covered) {
  if (live) live->SetSeen(covered == 0);
}

// The page calls this once a newer build of it is ready: the menu says so, and its next start
// asks the page to play that build.
extern "C" EMSCRIPTEN_KEEPALIVE void hackmire_update_ready() { hm::PageUpdate::SetReady(true); }

namespace {

// The browser owns the loop: a blocking one would freeze the tab, so the page
// calls one Step per animation frame and the run ends from inside a frame.
void BrowserFrame(void* arg) {
  auto* app = static_cast<hm::App*>(arg);
  // Counted for the page, which reports start time and frame rate.
  // The start's stages are user timings, which the browser's tools and audits show.
  EM_ASM({
    if (!Module.hackmireFrames) {
      Module.hackmireFirstFrameAt = performance.now();
      performance.mark('hackmire-first-frame');
    }
    Module.hackmireFrames = (Module.hackmireFrames || 0) + 1;
    if (Module.hackmireFrames == 1 && Module.hackmireFirstFrame) Module.hackmireFirstFrame();
  });
  const double started = emscripten_get_now();
  const bool more = app->Step();
  // The frame's own work, which the browser's 60 animation frames a second do not cap: what
  // the frame rate could be; and its split, summed for the page (Module.hackmireTimes, in ms),
  // and with window.hackmireFrameMarks set a user timing each for the browser's tools: the
  // game's step, its drawing calls, and the present (drawing them through WebGL), with the
  // frames shown counted apart from those held back as unchanged.
  const hm::App::FrameCost& cost = app->LastFrameCost();
  EM_ASM({
    if (Module.hackmireFrames == 1) performance.measure('hackmire-first-step', 'hackmire-first-frame');
    Module.hackmireStepMs = (Module.hackmireStepMs || 0) + $0;
    const t = Module.hackmireTimes || (Module.hackmireTimes = { step: 0, draw: 0, present: 0, drawn: 0, shown: 0 });
    t.step += $2; t.draw += $3; t.present += $4; t.drawn += $5; t.shown += $6;
    if (window.hackmireFrameMarks) {
      performance.measure('hackmire-frame-step', { start: $1, duration: $2 });
      if ($5) performance.measure('hackmire-frame-draw', { start: $1 + $2, duration: $3 });
      if ($5) performance.measure($6 ? 'hackmire-frame-present' : 'hackmire-frame-held', { start: $1 + $2 + $3, duration: $4 });
    }
  }, emscripten_get_now() - started, started, cost.stepSeconds * 1000, cost.drawSeconds * 1000,
     cost.presentSeconds * 1000, cost.drawn ? 1 : 0, cost.shown ? 1 : 0);
  if (more) return;
  emscripten_cancel_main_loop();
  const int code = app->TearDown();
  delete app;
  live = nullptr;
  std::fflush(stdout);
  std::fflush(stderr);
  EM_ASM({ if (Module.hackmireExit) Module.hackmireExit($0); }, code);
}

int EndBeforeFirstFrame(hm::App* app) {
  const int code = app->TearDown();
  delete app;
  live = nullptr;
  EM_ASM({ if (Module.hackmireExit) Module.hackmireExit($0); }, code);
  return code;
}

// One stage of the start per browser task: the tab paints, takes input and runs the page's
// own work between them instead of freezing for the whole start.
void BrowserSetUpStage(void* arg) {
  auto* app = static_cast<hm::App*>(arg);
  const char* stage = app->NextStageName();
  const double started = emscripten_get_now();
  const hm::App::SetUpState state = app->SetUpNext();
  EM_ASM({ performance.measure('hackmire-stage-' + UTF8ToString($0), { start: $1 }); }, stage, started);
  if (state == hm::App::SetUpState::Going) {
    emscripten_async_call(BrowserSetUpStage, app, 0);
    return;
  }
  EM_ASM({ performance.measure('hackmire-set-up', 'hackmire-main'); });
  if (state == hm::App::SetUpState::Failed) {
    EndBeforeFirstFrame(app);
    return;
  }
  // 0 frames a second: follow the browser's animation frames.
  emscripten_set_main_loop_arg(BrowserFrame, app, 0, false);
}

int BrowserMain(int argc, char** argv) {
  EM_ASM({ performance.mark('hackmire-main'); });
  auto* app = new hm::App();
  live = app;
  app->OpenSoundLater();
  // A browser's frame task also carries the page's own work, and on a phone its slowest slice
  // takes several times as long: less room than the desktop's keeps frames far from a long task.
  app->SetWarmUpBudget(0.003);
  if (!app->Parse(argc, argv)) {
    EM_ASM({ performance.measure('hackmire-set-up', 'hackmire-main'); });
    return EndBeforeFirstFrame(app);
  }
  emscripten_async_call(BrowserSetUpStage, app, 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return hm::RunGuarded(argc, argv, BrowserMain); }
#else
int main(int argc, char** argv) { return hm::RunGuarded(argc, argv, hm::RunApp); }
#endif
