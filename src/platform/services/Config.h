#pragma once
#include <string>

namespace hm {

/// Values that differ between builds and are not tuning: addresses and the ad key.
/// The host loads them from a JSON file before the first frame; every key is optional.
struct Config {
  std::string privacyPolicyUrl;  ///< "privacyPolicyUrl": http or https; empty hides its button
  std::string promotedGameUrl;   ///< "promotedGameUrl": store page of another game of ours; http or https
  std::string promoBundleUrl;    ///< "promoBundleUrl": the promotion bundle, http or https; empty uses the built-in one
  std::string adAppKey;          ///< "adAppKey": 48 lowercase hexadecimal characters
  /// "cutCallouts": false keeps a cut's "+N", the multi-cut callouts and their flash off, so
  /// that pictures of runs can be compared without them; true or missing shows them.
  bool cutCallouts = true;

  /// False with a message naming the file, the key and the problem; the config is unchanged then.
  bool Load(const std::string& path, std::string& error);
  /// The same for the text of such a file; path only names it in messages.
  bool Parse(const std::string& text, const std::string& path, std::string& error);

  /// True for an absolute http or https address with a host and no white space or control
  /// characters; the only schemes an address from outside may use.
  static bool IsWebAddress(const std::string& address);
  /// The address without its query string or fragment, for logs (queries may carry tokens).
  static std::string LoggableAddress(const std::string& address);

  /// The configuration the game runs with.
  static Config& Active();
};

}  // namespace hm
