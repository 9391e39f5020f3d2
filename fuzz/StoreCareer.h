#pragma once
// What the store targets ask of any store they open: whatever was in the file reads without a
// crash, a known career goes in, and a file that took it reopens cleanly holding it.
#include <string>

#include "FuzzTarget.h"
#include "platform/prefs/PrefStore.h"

namespace hm::fuzz {

inline constexpr int kCareerCoins = 4242;
inline constexpr const char* kCareerBlades = "True;False;True;False;";

/// Reads what the store holds and puts the career in; the first Save()'s result.
inline bool SaveTheCareer(PrefStore& store) {
  (void)store.GetInt("coins");
  (void)store.GetString("blades");
  store.SetInt("coins", kCareerCoins);
  store.SetString("blades", kCareerBlades);
  return store.Save();
}

/// When a store on path saved the career to its file, a fresh store opens that file cleanly with it.
inline void CheckTheCareerKept(const std::string& path, bool saved) {
  PrefStore reopened;
  const bool clean = reopened.Open(path);
  if (!saved) return;
  HM_FUZZ_CHECK(clean);
  HM_FUZZ_CHECK(reopened.GetInt("coins") == kCareerCoins);
  HM_FUZZ_CHECK(reopened.GetString("blades") == kCareerBlades);
}

}  // namespace hm::fuzz
