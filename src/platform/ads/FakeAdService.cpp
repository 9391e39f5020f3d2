/*
 * Answers ad calls from memory so a test can steer and inspect them. Show moves a type from
 * `loaded` to `showing`; Hide takes it off without telling the listener, while CloseVideo ends a
 * shown video and sends its events. Calls through the ad interface are logged, apart from
 * IsShowing.
 */
#include "platform/ads/FakeAdService.h"

namespace hm {

void FakeAdService::Record(const std::string& operation, int32_t adType) const {
  calls.push_back({operation, adType});
}

void FakeAdService::Initialise(const std::string& appKey, int32_t adTypes) {
  lastKey = appKey;
  Record("Initialise", adTypes);
}

bool FakeAdService::InitialiseOwnCards(int32_t adTypes, const OwnCard& card) {
  Record("InitialiseOwnCards", adTypes);
  lastOwnCard = card;
  return hasOwnCards;
}

bool FakeAdService::IsLoaded(int32_t adType) const {
  Record("IsLoaded", adType);
  return loaded.count(adType) > 0;
}

bool FakeAdService::Show(int32_t adType) {
  Record("Show", adType);
  // erase returns how many entries it removed, so this both tests the load and uses it up.
  if (!loaded.erase(adType)) {
    if (adType == AdType::kNonSkippableVideo) NotifyVideo([](AdVideoListener& l) { l.OnNonSkippableVideoShowFailed(); });
    return false;
  }
  showing.insert(adType);
  if (adType == AdType::kNonSkippableVideo) NotifyVideo([](AdVideoListener& l) { l.OnNonSkippableVideoShown(); });
  return true;
}

void FakeAdService::Hide(int32_t adType) {
  Record("Hide", adType);
  showing.erase(adType);
}

std::vector<FakeAdService::Call> FakeAdService::CallsOf(const std::string& operation) const {
  std::vector<Call> out;
  for (const Call& c : calls)
    if (c.operation == operation) out.push_back(c);
  return out;
}

void FakeAdService::CloseVideo(bool finished) {
  // With no video showing, a second close sends no events.
  if (!showing.erase(AdType::kNonSkippableVideo)) return;
  if (finished) NotifyVideo([](AdVideoListener& l) { l.OnNonSkippableVideoFinished(); });
  NotifyVideo([finished](AdVideoListener& l) { l.OnNonSkippableVideoClosed(finished); });
}

}  // namespace hm
