/*
 * Puts the advertising component into a world and adds an "ads" section to the state report. The
 * section reads static state and the active ad service, not the world it is handed.
 */
#include "content/AdsContent.h"

#include <nlohmann/json.hpp>

#include "platform/ads/AdService.h"
#include "platform/automation/StateReport.h"
#include "platform/core/World.h"
#include "screens/Advertising.h"

namespace hm::content {

namespace {

nlohmann::json AdsSection(World&) {
  nlohmann::json showing = nlohmann::json::array();
  // The service is asked only while ads are on; otherwise "showing" is reported as an empty array.
  if (Advertising::AdsOn()) {
    const AdService& ads = AdService::Active();
    if (ads.IsShowing(AdType::kNonSkippableVideo)) showing.push_back("nonSkippableVideo");
    if (ads.IsShowing(AdType::kInterstitial)) showing.push_back("interstitial");
    if (ads.IsShowing(AdType::kBannerTop)) showing.push_back("bannerTop");
  }
  return {{"countPlay", Advertising::countPlay}, {"sdkInit", Advertising::sdkInit}, {"showing", showing}};
}

}  // namespace

void BuildAdvertising(World& world) {
  world.CreateObject("Advertising")->AddComponent<Advertising>();
  StateReport::AddSection("ads", AdsSection);
}

}  // namespace hm::content
