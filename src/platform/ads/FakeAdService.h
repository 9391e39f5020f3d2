#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/ads/AdService.h"

namespace hm {

/// A scripted ad service for tests: a test says what is loaded and reads back every call.
/// Showing a loaded type takes it off the loaded set, as a real service would until it reloads.
class FakeAdService final : public AdService {
 public:
  struct Call {
    std::string operation;  ///< "Initialise", "InitialiseOwnCards", "IsLoaded", "Show" or "Hide"
    int32_t adType = 0;     ///< the type, or the mask for Initialise
    bool operator==(const Call&) const = default;
  };

  /// Types that IsLoaded reports as loaded; set by the test.
  std::set<int32_t> loaded;
  /// Every call in order; IsLoaded is const on the interface and is recorded too.
  mutable std::vector<Call> calls;
  /// Types shown and not yet hidden or closed.
  std::set<int32_t> showing;
  /// The key of the last Initialise; tests compare it, nothing prints it.
  std::string lastKey;
  /// Whether InitialiseOwnCards accepts, and the card it was last given.
  bool hasOwnCards = true;
  OwnCard lastOwnCard;

  void Initialise(const std::string& appKey, int32_t adTypes) override;
  bool InitialiseOwnCards(int32_t adTypes, const OwnCard& card) override;
  bool IsLoaded(int32_t adType) const override;
  bool Show(int32_t adType) override;
  void Hide(int32_t adType) override;
  bool IsShowing(int32_t adType) const override { return showing.count(adType) > 0; }

  /// The calls of one operation, in order.
  std::vector<Call> CallsOf(const std::string& operation) const;
  /// Ends a shown video as a user closing it would: finished, then closed, to the listener.
  void CloseVideo(bool finished = true);

 private:
  void Record(const std::string& operation, int32_t adType) const;
};

}  // namespace hm
