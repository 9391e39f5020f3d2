#include "platform/ads/AdKey.h"

namespace hm {

namespace {
constexpr size_t kShownTail = 4;
constexpr size_t kShortestWithTail = 16;
}  // namespace

bool AdKey::IsWellFormed(const std::string& key) {
  if (key.size() != kLength) return false;
  for (char c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string AdKey::Masked(const std::string& key) {
  std::string shown = std::to_string(key.size()) + " characters";
  if (key.size() < kShortestWithTail) return shown;
  // Only the tail: a hex tail of a long key does not help anyone guess the rest.
  std::string tail = key.substr(key.size() - kShownTail);
  for (char& c : tail)
    if (c < 0x20 || c > 0x7e) c = '?';
  return shown + ", ending \"" + tail + "\"";
}

}  // namespace hm
