#include "platform/services/Config.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace hm {

Config& Config::Active() {
  static Config config;
  return config;
}

bool Config::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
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
