#include "platform/services/BrowserStorage.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace hm {

void PersistBrowserStorage() {
#if defined(__EMSCRIPTEN__)
  // The page's hackmireSync queues a sync when one is already running, so a
  // burst of commits costs one or two syncs and none is lost.
  EM_ASM({
    if (Module.hackmireSync) Module.hackmireSync();
  });
#endif
}

}  // namespace hm
