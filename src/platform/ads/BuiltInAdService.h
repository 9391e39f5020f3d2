#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/ads/AdService.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace hm {

class Object;
class World;

/// The ad service used when no network service is wired in: it "loads" each requested
/// type a short while after initialisation and shows its own cards with the widget layer.
/// Full-screen cards are screen-filling canvases that take every press; the interstitial
/// can be closed at once, the video only after its countdown. The banner is a strip at the
/// top. Cards are root objects that survive scene loads, as the game asks for a full-screen
/// ad right after asking for a new scene. Times are real seconds, so a paused game still
/// counts down.
class BuiltInAdService final : public AdService, public std::enable_shared_from_this<BuiltInAdService> {
 public:
  /// Real seconds from initialisation, or from the close of its last card, until a type is loaded.
  float interstitialLoadTime = 1.0f;
  float videoLoadTime = 2.0f;
  float bannerLoadTime = 0.5f;
  /// Real seconds a video runs before its close button appears.
  float videoSeconds = 5.0f;
  /// Full-screen cards draw above every game canvas, the banner above the game's HUD.
  int fullScreenOrder = 1000;
  int bannerOrder = 900;
  /// Full-screen cards stop game time while shown, as a phone pauses the game under an ad;
  /// the time settings come back on close unless the game changed them meanwhile.
  bool pauseGame = true;
  /// Banner height in canvas units (the reference height is 1080).
  float bannerHeight = 120;
  std::string title = "AD";
  /// Opened by a tap on a full-screen card; empty: the card is no link.
  std::string link;

  void Initialise(const std::string& appKey, int32_t adTypes) override;
  /// Its own cards without a key; the card's title replaces `title`, and a tap on the card
  /// (not on its close button) opens the link.
  bool InitialiseOwnCards(int32_t adTypes, const OwnCard& card) override;
  bool IsLoaded(int32_t adType) const override;
  bool Show(int32_t adType) override;
  void Hide(int32_t adType) override;
  bool IsShowing(int32_t adType) const override;

  /// Advances the load timers and the video countdown; the host object calls it every frame.
  void Tick(float realSeconds);
  /// What the card's close button does; false when that card is not showing or, for the
  /// video, its close button is not offered yet.
  bool Close(int32_t adType);
  /// Real seconds left on the shown video's countdown; 0 when no video is showing.
  float VideoSecondsLeft() const;
  bool IsInitialised() const { return initialised; }

 private:
  enum Kind { kInterstitial, kVideo, kBanner, kKinds };
  struct Slot {
    bool requested = false;
    bool loaded = false;
    float loadIn = 0;       ///< real seconds until loaded
    Handle<Object> card;    ///< the shown card's root, while showing
  };
  /// The slot of an ad type, or kKinds (with one line logged) for an unknown one.
  static int KindOf(int32_t adType);
  float LoadTimeOf(int kind) const;
  /// Starts the load timers of the types in the mask.
  bool Begin(int32_t adTypes);
  void BuildLink(World& world, Object& card);
  World* EnsureHost();
  Object* BuildCard(World& world, int kind);
  Object* BuildCloseButton(World& world, Object& card, int kind);
  void Pause(World& world);
  void Resume();
  void FinishVideo();

  bool initialised = false;
  std::array<Slot, kKinds> slots;
  Handle<Object> host;
  Handle<Object> videoClose;      ///< the video's close button, hidden until the countdown ends
  Handle<Object> videoCountdown;  ///< the label showing the seconds left
  float videoLeft = 0;
  bool paused = false;
  float pausedScale = 1, pausedStep = 0.02f;
  uint64_t pausedVersion = 0;
};

}  // namespace hm
