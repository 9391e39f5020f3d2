#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ads/AdType.h"
#include "platform/ads/AdVideoListener.h"

namespace hm {

/// The ad-mediation service the game asks for full-screen ads and banners.
/// Types and masks use the numbers of AdType. One service is active per process.
class AdService {
 public:
  virtual ~AdService() = default;

  /// Starts loading ads of the types in mask in the background. The key is a secret:
  /// implementations never log or show it in full.
  virtual void Initialise(const std::string& appKey, int32_t adTypes) = 0;
  /// True when an ad of that type can be shown at once.
  virtual bool IsLoaded(int32_t adType) const = 0;
  /// Displays the ad over the game; false when nothing could be shown.
  virtual bool Show(int32_t adType) = 0;
  /// Takes a shown banner of that type away; harmless when none is shown.
  virtual void Hide(int32_t adType) = 0;
  /// True while an ad of that type is on screen.
  virtual bool IsShowing(int32_t adType) const = 0;

  /// How a service's own card is dressed when no network key is configured.
  struct OwnCard {
    std::string title;  ///< the card's one line
    std::string link;   ///< an address a tap on the card opens; empty for none
  };
  /// Without a network key: loads the service's own cards for the types in the mask (a house
  /// video for the game's reward button), shown and closed like network ads. False, and
  /// nothing loads, when the service has no cards of its own (the default).
  virtual bool InitialiseOwnCards(int32_t adTypes, const OwnCard& card) { return false; }

  /// The one receiver of the video notifications; replaces any earlier one, null removes it.
  /// The service keeps it alive: a video may close after the scene that registered it is gone.
  void SetVideoListener(std::shared_ptr<AdVideoListener> listener) { videoListener = std::move(listener); }
  /// The registered receiver, or null.
  AdVideoListener* VideoListener() const { return videoListener.get(); }

  /// The active service; the built-in one, made on first use, unless another was installed.
  static AdService& Active();
  /// Replaces the active service (tests install a fake); null goes back to the built-in one.
  static void Install(std::shared_ptr<AdService> service);

 protected:
  /// Calls one notification on the receiver, if any; the receiver may replace itself meanwhile.
  template <class F>
  void NotifyVideo(F&& notify) {
    std::shared_ptr<AdVideoListener> keep = videoListener;
    if (keep) notify(*keep);
  }

 private:
  std::shared_ptr<AdVideoListener> videoListener;
};

}  // namespace hm
