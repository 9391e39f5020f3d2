/*
 * Holds whether a newer build is ready and how often it was asked for. Until SetReady(true), Take
 * does nothing; after it, each Take counts and, in the browser, calls the page's hook if there is
 * one.
 */
#include "platform/services/PageUpdate.h"

#include "platform/core/StartValues.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace hm::PageUpdate {
namespace {

bool ready = false;
int takeRequests = 0;
const bool registered = ResetToStartValues(ready, takeRequests);

}  // namespace

bool Ready() { return ready; }

void SetReady(bool value) { ready = value; }

void Take() {
  if (!ready) return;
  ++takeRequests;
#if defined(__EMSCRIPTEN__)
  EM_ASM({
    if (Module.hackmireTakeUpdate) Module.hackmireTakeUpdate();
  });
#endif
}

int TakeRequests() { return takeRequests; }

}  // namespace hm::PageUpdate
