#pragma once
#include <string>

namespace hm {

/// The application key of the ad service: a secret that is checked, never printed.
class AdKey {
 public:
  static constexpr size_t kLength = 48;

  /// Exactly 48 characters, each 0-9 or a-f.
  static bool IsWellFormed(const std::string& key);
  /// A form safe for logs: its length and at most its last four characters, and only
  /// when the key is long enough that four characters give nothing useful away.
  static std::string Masked(const std::string& key);
};

}  // namespace hm
