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
  /// The own video card's line when it promotes our other game.
  static constexpr const char* kPromotedTitle = "Try our other game!";

  /// The configured key once it has been accepted; empty while ads are off. Never logged.
  static std::string appKey;
  /// ShowInterstitial calls since the last attempt at a full-screen ad.
  static int32_t countPlay;
  /// True once the first Advertising has looked at the key, whatever it found.
  static bool sdkInit;
  /// True once rewarded videos can be asked for: from the network with an accepted key, or
  /// without a key from the service's own cards (a card for the promoted game when one is
  /// configured). Interstitials and banners still need the key.
  static bool videoOn;

  /// The first Advertising of the process checks the configured key and initialises the
  /// service with it; a malformed key logs one line (masked) and leaves ads off for good.
  /// Without a key (or with a malformed one) the service's own video cards are asked for.
  void Awake() override;

  /// Counts a restart or return to the menu; every second one shows the video if it is
  /// loaded, else the interstitial if that is, and starts counting again either way.
  static void ShowInterstitial();
  /// Shows the top banner when one is loaded.
  static void ShowBanner();
  /// Takes the top banner away; harmless when none is shown.
  static void HideBanner();
  /// True while a rewarded video is loaded and nothing full-screen is up.
  static bool VideoReady();
  /// Plays the rewarded video; its close grants a saw through the menu's video listener.
  /// Does nothing unless VideoReady.
  static void ShowVideo();
  /// True once the service was initialised with an accepted key.
  static bool AdsOn() { return sdkInit && !appKey.empty(); }
};

}  // namespace hm
