#include "screens/Advertising.h"

#include <cstdio>

#include "platform/ads/AdKey.h"
#include "platform/ads/AdService.h"
#include "platform/core/StartValues.h"
#include "platform/core/World.h"
#include "platform/services/Config.h"

namespace hm {

std::string Advertising::appKey;
int32_t Advertising::countPlay = 0;
bool Advertising::sdkInit = false;

namespace {
const bool registered = ResetToStartValues(Advertising::appKey, Advertising::countPlay, Advertising::sdkInit);
}  // namespace

void Advertising::Awake() {
  if (sdkInit) return;
  sdkInit = true;
  const std::string& key = Config::Active().adAppKey;
  if (!AdKey::IsWellFormed(key)) {
    if (key.empty()) std::fprintf(stderr, "Advertising: no ad key configured (\"adAppKey\"); ads stay off\n");
    else
      std::fprintf(stderr, "Advertising: the configured ad key (%s) is not %zu lowercase hexadecimal characters; ads stay off\n",
                   AdKey::Masked(key).c_str(), AdKey::kLength);
    return;
  }
  appKey = key;
  AdService::Active().Initialise(appKey, kInitMask);
}

void Advertising::ShowInterstitial() {
  countPlay += 1;
  if (countPlay < kPlaysPerAd) return;
  if (AdsOn()) {
    AdService& ads = AdService::Active();
    if (ads.IsLoaded(AdType::kNonSkippableVideo)) ads.Show(AdType::kNonSkippableVideo);
    else if (ads.IsLoaded(AdType::kInterstitial)) ads.Show(AdType::kInterstitial);
  }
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

}  // namespace hm
