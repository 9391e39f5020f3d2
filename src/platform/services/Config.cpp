#include "platform/services/Config.h"

#include <nlohmann/json.hpp>

#include "platform/services/TextFile.h"

namespace hm {

Config& Config::Active() {
  static Config config;
  return config;
}

namespace {
// A handful of addresses and a key; anything near this size is not ours.
constexpr size_t kMaxConfigBytes = 1u << 20;
}  // namespace

bool Config::Load(const std::string& path, std::string& error) {
  // Read first and parse a text: a stream over a folder or a failing device
  // throws from deep inside the parser instead of reporting.
  std::string text;
  if (!ReadTextFile(path, "configuration", kMaxConfigBytes, text, error)) return false;
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = path + ": not a JSON object";
    return false;
  }
  Config next = *this;
  struct Field { const char* key; std::string Config::*member; };
  const Field fields[] = {{"privacyPolicyUrl", &Config::privacyPolicyUrl},
                          {"promotedGameUrl", &Config::promotedGameUrl},
                          {"promotionBundleUrl", &Config::promotionBundleUrl},
                          {"adAppKey", &Config::adAppKey}};
  for (auto& [key, value] : j.items()) {
    const Field* f = nullptr;
    for (auto& candidate : fields)
      if (key == candidate.key) f = &candidate;
    if (!f) {
      error = path + ": unknown key \"" + key + "\"";
      return false;
    }
    if (!value.is_string()) {
      error = path + ": \"" + key + "\" must be a text";
      return false;
    }
    next.*(f->member) = value.get<std::string>();
  }
  *this = next;
  return true;
}

}  // namespace hm
