#pragma once
#include <string>

namespace hm {

/// Values that differ between builds and are not tuning: addresses and the ad key.
/// The host loads them from a JSON file before the first frame; every key is optional.
struct Config {
  std::string privacyPolicyUrl;  ///< "privacyPolicyUrl"
  std::string promotedGameUrl;   ///< "promotedGameUrl": the store page of another game of ours
  std::string promotionBundleUrl;///< "promotionBundleUrl": http, https or file address of the bundle
  std::string adAppKey;          ///< "adAppKey": 48 lowercase hexadecimal characters

  /// False with a message naming the file and the problem; the config is unchanged then.
  bool Load(const std::string& path, std::string& error);

  /// The configuration the game runs with.
  static Config& Active();
};

}  // namespace hm
