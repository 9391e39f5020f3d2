#pragma once
#include <cstdint>
#include <string>

#include "platform/ads/AdType.h"
#include "platform/core/Component.h"

namespace hm {

/// The game's only way to the ad service: initialises it once per process and shows a
/// full-screen ad at every second restart or return to the menu, and the shops' banner.
class Advertising final : public ComponentOf<Advertising> {
 public:
  /// Types asked for at initialisation: interstitial, banner and non-skippable video (135).
  static constexpr int32_t kInitMask = AdType::kInterstitial | AdType::kBanner | AdType::kNonSkippableVideo;
  /// ShowInterstitial calls per attempt at a full-screen ad.
  static constexpr int32_t kPlaysPerAd = 2;

  /// The configured key once it has been accepted; empty while ads are off. Never logged.
  static std::string appKey;
  /// ShowInterstitial calls since the last attempt at a full-screen ad.
  static int32_t countPlay;
  /// True once the first Advertising has looked at the key, whatever it found.
  static bool sdkInit;

  /// The first Advertising of the process checks the configured key and initialises the
  /// service with it; a malformed key logs one line (masked) and leaves ads off for good.
  void Awake() override;

  /// Counts a restart or return to the menu; every second one shows the video if it is
  /// loaded, else the interstitial if that is, and starts counting again either way.
  static void ShowInterstitial();
  /// Shows the top banner when one is loaded.
  static void ShowBanner();
  /// Takes the top banner away; harmless when none is shown.
  static void HideBanner();
  /// True once the service was initialised with an accepted key.
  static bool AdsOn() { return sdkInit && !appKey.empty(); }
};

}  // namespace hm
