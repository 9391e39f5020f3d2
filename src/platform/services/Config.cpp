#include "platform/services/Config.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/ads/AdKey.h"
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
  // Read first and parse a text: a stream over a folder or a failing device
  // throws from deep inside the parser instead of reporting.
  std::string text;
  if (!ReadTextFile(path, "configuration", kMaxConfigBytes, text, error)) return false;
  return Parse(text, path, error);
}

bool Config::Parse(const std::string& text, const std::string& path, std::string& error) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = path + ": not a JSON object";
    return false;
  }
  Config next = *this;
  enum class Kind { Address, AdKey };
  struct Field { const char* key; std::string Config::*member; Kind kind; };
  const Field fields[] = {{"privacyPolicyUrl", &Config::privacyPolicyUrl, Kind::Address},
                          {"promotedGameUrl", &Config::promotedGameUrl, Kind::Address},
                          {"promoBundleUrl", &Config::promoBundleUrl, Kind::Address},
                          {"adAppKey", &Config::adAppKey, Kind::AdKey}};
  for (auto& [key, value] : j.items()) {
    if (key == "cutCallouts") {
      if (!value.is_boolean()) {
        error = path + ": \"" + key + "\" must be true or false";
        return false;
      }
      next.cutCallouts = value.get<bool>();
      continue;
    }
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
    std::string address = value.get<std::string>();
    // Only web pages and downloads may come from outside; the built-in bundle is the one file.
    if (f->kind == Kind::Address && !IsWebAddress(address)) {
      error = path + ": \"" + key + "\" must be an http or https address, not \"" + LoggableAddress(address) + "\"";
      return false;
    }
    // An empty key is no key (ads stay off); the key itself is a secret, shown only masked.
    if (f->kind == Kind::AdKey && !address.empty() && !AdKey::IsWellFormed(address)) {
      error = path + ": \"" + key + "\" must be " + std::to_string(AdKey::kLength) +
              " lowercase hexadecimal characters (the one given: " + AdKey::Masked(address) + ")";
      return false;
    }
    next.*(f->member) = std::move(address);
  }
  *this = next;
  return true;
}

}  // namespace hm
