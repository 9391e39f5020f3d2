#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/prefs/PrefStore.h"
#include "platform/services/Config.h"

namespace hm {

/// How a recorded session started: everything besides its time steps and input that decides
/// how it plays, as --record writes it and --replay sets it up again.
struct SessionStart {
  /// The world's random source.
  uint64_t seed = 1;
  /// The waves' shuffles; a session without --seed is given one drawn from the clock.
  uint64_t waveSeed = 0;
  /// The screen at the first frame, pixels.
  int width = 0;
  int height = 0;
  /// "en" or "ru": the language the texts were chosen in.
  std::string language = "en";
  /// The first scene's index.
  int scene = 0;
  /// --blade, or -1 for the stored one.
  int blade = -1;
  bool debugKeys = false;
  /// The configured addresses. The ad key is never written down, only whether there was one:
  /// a replay runs the ads on a stand-in key.
  Config config;
  bool ads = false;
  /// Every value of the store before the first frame.
  std::map<std::string, PrefStore::Value> store;

  nlohmann::json ToJson() const;
  /// Reads the fields back; false with one line naming the field when one is missing or bad
  /// (out unchanged then).
  static bool FromJson(const nlohmann::json& j, SessionStart& out, std::string& error);
};

/// Store values as a JSON object: ints as numbers, texts as strings.
nlohmann::json StoreValuesJson(const std::map<std::string, PrefStore::Value>& values);

}  // namespace hm
