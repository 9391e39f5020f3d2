#include "platform/services/Config.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include <nlohmann/json.hpp>

namespace hm {

Config& Config::Active() {
  static Config config;
  return config;
}

bool Config::IsWebAddress(const std::string& address) {
  std::string lower(address.size(), '\0');
  std::transform(address.begin(), address.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  size_t hostStart = 0;
  if (lower.rfind("https://", 0) == 0) hostStart = 8;
  else if (lower.rfind("http://", 0) == 0) hostStart = 7;
  else return false;
  for (unsigned char c : address)
    if (c <= ' ' || c == 0x7f) return false;
  size_t hostEnd = address.find_first_of("/?#", hostStart);
  std::string host = address.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
  if (size_t at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
  return !host.empty() && host[0] != ':';
}

std::string Config::LoggableAddress(const std::string& address) {
  return address.substr(0, address.find_first_of("?#"));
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
  struct Field { const char* key; std::string Config::*member; bool address; };
  const Field fields[] = {{"privacyPolicyUrl", &Config::privacyPolicyUrl, true},
                          {"promotedGameUrl", &Config::promotedGameUrl, true},
                          {"promoBundleUrl", &Config::promoBundleUrl, true},
                          {"adAppKey", &Config::adAppKey, false}};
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
    std::string text = value.get<std::string>();
    if (f->address && !IsWebAddress(text)) {
      error = path + ": \"" + key + "\" must be an http or https address, not \"" + LoggableAddress(text) + "\"";
      return false;
    }
    next.*(f->member) = std::move(text);
  }
  *this = next;
  return true;
}

}  // namespace hm
