/*
 * Hands out the store set by SetPrefs(), which it does not own, or else one in-memory store built
 * on first use.
 */
#include "platform/prefs/Prefs.h"

namespace hm {

namespace {
PrefStore* g_active = nullptr;

PrefStore& Fallback() {
  static PrefStore store;
  static bool opened = false;
  if (!opened) {
    store.OpenInMemory();
    opened = true;
  }
  return store;
}
}  // namespace

PrefStore& Prefs() { return g_active ? *g_active : Fallback(); }
void SetPrefs(PrefStore* store) { g_active = store; }

}  // namespace hm
