#pragma once
#include "platform/prefs/PrefStore.h"

namespace hm {

/// The preference store the game reads and writes. The application opens the
/// real one; before that, and in tests, it is an empty store in memory.
PrefStore& Prefs();
/// Makes `store` the one Prefs() returns; null goes back to the in-memory one.
void SetPrefs(PrefStore* store);

}  // namespace hm
