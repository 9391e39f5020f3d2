#include "app/App.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <cstdio>

namespace {

// The browser owns the loop: a blocking one would freeze the tab, so the page
// calls one Step per animation frame and the run ends from inside a frame.
void BrowserFrame(void* arg) {
  auto* app = static_cast<hm::App*>(arg);
  // Counted for the page, which reports start time and frame rate.
  EM_ASM({
    if (!Module.hackmireFrames) Module.hackmireFirstFrameAt = performance.now();
    Module.hackmireFrames = (Module.hackmireFrames || 0) + 1;
  });
  if (app->Step()) return;
  emscripten_cancel_main_loop();
  const int code = app->TearDown();
  delete app;
  std::fflush(stdout);
  std::fflush(stderr);
  EM_ASM({ if (Module.hackmireExit) Module.hackmireExit($0); }, code);
}

int BrowserMain(int argc, char** argv) {
  auto* app = new hm::App();
  if (!app->Parse(argc, argv) || !app->SetUp()) {
    const int code = app->TearDown();
    delete app;
    EM_ASM({ if (Module.hackmireExit) Module.hackmireExit($0); }, code);
    return code;
  }
  // 0 frames a second: follow the browser's animation frames.
  emscripten_set_main_loop_arg(BrowserFrame, app, 0, false);
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return hm::RunGuarded(argc, argv, BrowserMain); }
#else
int main(int argc, char** argv) { return hm::RunGuarded(argc, argv, hm::RunApp); }
#endif
