/*
 * Converts the start of a recorded session to JSON and back. FromJson checks types and ranges
 * through small helpers, which return false with a message naming the field, and it stops at the
 * first failure. It fills a local SessionStart and hands it over at the end, so the caller's value
 * is unchanged on error. A top-level field added to one direction has to be added to the other,
 * and recordings without it will then be refused.
 */
#include "app/SessionStart.h"

#include <string_view>

#include "app/Options.h"
#include "platform/ads/AdKey.h"
#include "platform/core/Log.h"
#include "platform/gfx/Renderer.h"

namespace hm {

namespace {

// Well formed and plainly no one's: the built-in ad service only checks the form.
const std::string kStandInAdKey(AdKey::kLength, '0');
// A start stands in for the options, so it is held to their ranges, and to the largest screen
// the renderer draws; store keys beyond these come from no session of this game.
constexpr int kMaxSide = Renderer::kSoftwareLargestSide;
constexpr size_t kMaxStoreKey = 256;
constexpr size_t kMaxStoreText = 1 << 20;

// Both ends of the range are allowed. A missing key, a fraction such as 720.0 and a j that is no
// object all fail alike, since find gives end() for a non-object. The long long lets a number too
// big for int meet the range check before FromJson narrows it.
bool Whole(const nlohmann::json& j, std::string_view key, long long low, long long high, long long& value,
           std::string& error) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer() || it->get<long long>() < low || it->get<long long>() > high) {
    error = "start field \"" + std::string(key) + "\" must be a whole number " + std::to_string(low) + ".." +
            std::to_string(high);
    return false;
  }
  value = it->get<long long>();
  return true;
}

// The JSON parser stores non-negative whole numbers as unsigned, so this one type test refuses -1,
// 1.5 and text, while seeds above the signed 64-bit range are still read exactly.
bool Seed(const nlohmann::json& j, std::string_view key, uint64_t& value, std::string& error) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_number_unsigned()) {
    error = "start field \"" + std::string(key) + "\" must be a seed, a whole number from 0";
    return false;
  }
  value = it->get<uint64_t>();
  return true;
}

bool Flag(const nlohmann::json& j, std::string_view key, bool& value, std::string& error) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_boolean()) {
    error = "start field \"" + std::string(key) + "\" must be true or false";
    return false;
  }
  value = it->get<bool>();
  return true;
}

bool Store(const nlohmann::json& j, std::map<std::string, PrefStore::Value>& store, std::string& error) {
  const auto it = j.find("store");
  if (it == j.end() || !it->is_object()) {
    error = "start field \"store\" must be an object of keys and values";
    return false;
  }
  for (auto& [key, value] : it->items()) {
    // Whole numbers must fit the store's int: 2147483647 is accepted and 2147483648 is not.
    // Booleans, null, fractions and nested values match neither branch. Both size limits count
    // bytes.
    const bool fits = key.size() <= kMaxStoreKey && ((value.is_number_integer() && value.get<long long>() >= INT32_MIN &&
                                                      value.get<long long>() <= INT32_MAX) ||
                                                     (value.is_string() && value.get<std::string>().size() <= kMaxStoreText));
    if (!fits) {
      error = "store key " + Quote(key) + " must hold a whole number or a text";
      return false;
    }
    if (value.is_string()) store[key] = value.get<std::string>();
    else store[key] = static_cast<int>(value.get<long long>());
  }
  return true;
}

bool ReadConfig(const nlohmann::json& j, bool ads, Config& config, std::string& error) {
  const auto it = j.find("config");
  if (it == j.end() || !it->is_object() || it->contains("adAppKey")) {
    error = "start field \"config\" must be an object of addresses";
    return false;
  }
  nlohmann::json text = *it;
  if (ads) text["adAppKey"] = kStandInAdKey;
  Config parsed;
  if (!parsed.Parse(text.dump(), "the recording's configuration", error)) return false;
  config = parsed;
  return true;
}

}  // namespace

nlohmann::json StoreValuesJson(const std::map<std::string, PrefStore::Value>& values) {
  // Starts as an object because a default json is null: an empty map gives {}, which Store
  // accepts, where null would be refused.
  nlohmann::json j = nlohmann::json::object();
  for (const auto& entry : values)
    std::visit([&j, &entry](const auto& v) { j[entry.first] = v; }, entry.second);
  return j;
}

nlohmann::json SessionStart::ToJson() const {
  // Empty addresses are left out and cutCallouts is written only when false, so a configuration
  // with nothing set becomes {}. adAppKey is never written, and ReadConfig refuses a recording
  // that has it.
  nlohmann::json addresses = nlohmann::json::object();
  for (auto [key, value] : {std::pair{"privacyPolicyUrl", &config.privacyPolicyUrl},
                            std::pair{"promotedGameUrl", &config.promotedGameUrl},
                            std::pair{"promoBundleUrl", &config.promoBundleUrl}})
    if (!value->empty()) addresses[key] = *value;
  if (!config.cutCallouts) addresses["cutCallouts"] = false;
  const nlohmann::json values = StoreValuesJson(store);
  return {{"seed", seed},        {"waveSeed", waveSeed}, {"width", width},         {"height", height},
          {"language", language}, {"scene", scene},      {"blade", blade},         {"debugKeys", debugKeys},
          {"config", addresses}, {"ads", ads},           {"store", values}};
}

bool SessionStart::FromJson(const nlohmann::json& j, SessionStart& out, std::string& error) {
  SessionStart s;
  long long width = 0, height = 0, scene = 0, blade = 0;
  // The order matters at one point: ads has to be read before ReadConfig, which uses it. The chain
  // stops at the first false, so error keeps that check's message.
  if (!Seed(j, "seed", s.seed, error) || !Seed(j, "waveSeed", s.waveSeed, error) ||
      !Whole(j, "width", Options::kMinSide, kMaxSide, width, error) ||
      !Whole(j, "height", Options::kMinSide, kMaxSide, height, error) || !Whole(j, "scene", 0, 1000, scene, error) ||
      !Whole(j, "blade", -1, Options::MaxBlade(), blade, error) ||
      !Flag(j, "debugKeys", s.debugKeys, error) || !Flag(j, "ads", s.ads, error) || !Store(j, s.store, error) ||
      !ReadConfig(j, s.ads, s.config, error))
    return false;
  const auto language = j.find("language");
  if (language == j.end() || (*language != "en" && *language != "ru")) {
    error = "start field \"language\" must be \"en\" or \"ru\"";
    return false;
  }
  s.language = language->get<std::string>();
  // Whole has already held these four to limits inside int, so the casts lose nothing.
  s.width = static_cast<int>(width);
  s.height = static_cast<int>(height);
  s.scene = static_cast<int>(scene);
  s.blade = static_cast<int>(blade);
  out = std::move(s);
  return true;
}

}  // namespace hm
