/*
 * Decides at startup where ads come from and gates each request to show one. Awake either accepts
 * the configured key and initialises the network, or falls back to the service's own video cards.
 * Two separate states result: AdsOn, which needs the key and gates interstitials and banners, and
 * videoOn, which either source can set and which gates rewarded videos.
 */
#include "screens/Advertising.h"

#include <cstdio>

#include "platform/ads/AdKey.h"
#include "platform/ads/AdService.h"
#include "platform/core/StartValues.h"
#include "platform/core/World.h"
#include "platform/services/Config.h"
#include "texts/Language.h"
#include "platform/core/Log.h"

namespace hm {

std::string Advertising::appKey;
int32_t Advertising::countPlay = 0;
bool Advertising::sdkInit = false;
bool Advertising::videoOn = false;

namespace {

const bool registered =
    ResetToStartValues(Advertising::appKey, Advertising::countPlay, Advertising::sdkInit, Advertising::videoOn);

/// Without a network the reward button still has a video to play: the service's own card,
/// which promotes our other game when its store page is configured.
void StartOwnVideo() {
  const std::string& promoted = Config::Active().promotedGameUrl;
  AdService::OwnCard card;
  if (!promoted.empty()) {
    card.title = Language::Translate(Advertising::kPromotedTitle);
    card.link = promoted;
  }
  // The service's answer decides whether the reward video counts as available.
  Advertising::videoOn = AdService::Active().InitialiseOwnCards(AdType::kNonSkippableVideo, card);
}

}  // namespace

void Advertising::Awake() {
  if (sdkInit) return;
  // Set before the key is checked, so a missing or malformed key is not tried again by a later
  // Advertising.
  sdkInit = true;
  const std::string& key = Config::Active().adAppKey;
  if (!AdKey::IsWellFormed(key)) {
    if (key.empty()) Note("ads: no ad key configured (\"adAppKey\"); ads stay off");
    else
      Warn("Advertising: the configured ad key (%s) is not %zu lowercase hexadecimal characters; ads stay off",
           AdKey::Masked(key).c_str(), AdKey::kLength);
    StartOwnVideo();
    return;
  }
  // From here AdsOn is true.
  appKey = key;
  AdService::Active().Initialise(appKey, kInitMask);
  videoOn = true;
}

void Advertising::ShowInterstitial() {
  countPlay += 1;
  if (countPlay < kPlaysPerAd) return;
  if (AdsOn()) {
    AdService& ads = AdService::Active();
    if (ads.IsLoaded(AdType::kNonSkippableVideo)) ads.Show(AdType::kNonSkippableVideo);
    else if (ads.IsLoaded(AdType::kInterstitial)) ads.Show(AdType::kInterstitial);
  }
  // Reset even when ads are off or nothing was loaded, so a missed attempt is not made up at the
  // next call but waits two more.
  countPlay = 0;
}

void Advertising::ShowBanner() {
  if (!AdsOn()) return;
  AdService& ads = AdService::Active();
  if (ads.IsLoaded(AdType::kBannerTop)) ads.Show(AdType::kBannerTop);
}

void Advertising::HideBanner() {
  if (AdsOn()) AdService::Active().Hide(AdType::kBannerTop);
}

bool Advertising::VideoReady() {
  // Tests videoOn rather than AdsOn, since own cards play without a key.
  if (!videoOn) return false;
  const AdService& ads = AdService::Active();
  if (ads.IsShowing(AdType::kNonSkippableVideo) || ads.IsShowing(AdType::kInterstitial)) return false;
  return ads.IsLoaded(AdType::kNonSkippableVideo);
}

void Advertising::ShowVideo() {
  if (VideoReady()) AdService::Active().Show(AdType::kNonSkippableVideo);
}

}  // namespace hm
