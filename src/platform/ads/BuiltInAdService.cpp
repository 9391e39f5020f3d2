/*
 * Provides ads as cards built from the game's own UI widgets, with load times simulated by
 * countdowns. Initialise or InitialiseOwnCards must succeed first; both end in Begin, which marks
 * the wanted slots, and Tick then counts each one down to loaded. Show spends a loaded slot on a
 * card, and Close or Hide removes the card and restarts that slot's countdown. Full-screen cards
 * can also stop game time, which Resume gives back when the last of them closes.
 */
#include "platform/ads/BuiltInAdService.h"

#include <cmath>
#include <cstdio>

#include "platform/ads/AdKey.h"
#include "platform/ads/AdServiceHost.h"
#include "platform/core/World.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetDef.h"
#include "platform/ui/UiImage.h"
#include "platform/core/Log.h"

namespace hm {

namespace {

constexpr Color kBackdrop{0.05f, 0.05f, 0.08f, 0.96f};
constexpr Color kBannerColour{0.95f, 0.8f, 0.2f, 1};
constexpr Color kCloseColour{0.85f, 0.85f, 0.85f, 1};
constexpr Color kInk{0.1f, 0.1f, 0.1f, 1};
constexpr float kCloseSize = 110;
constexpr float kCloseMargin = 30;
constexpr float kTitleSize = 120;
constexpr float kCountdownSize = 80;
/// The close button's place, and the countdown's under it: the top-right corner of the card.
constexpr WidgetDef kCornerSquare{
    .anchor = {1, 1}, .position = {-kCloseMargin, -kCloseMargin}, .size = {kCloseSize, kCloseSize}, .pivot = {1, 1}};

// Indexed by kind, so the order must follow the kind numbers.
const char* const kCardNames[] = {"AdInterstitial", "AdVideo", "AdBanner"};

}  // namespace

// Both banner types share one slot. Only single types match: a mask such as 4 | 16 = 20 falls to
// the default and yields kKinds, which is one past the last slot, so callers must test for it
// before indexing.
int BuiltInAdService::KindOf(int32_t adType) {
  switch (adType) {
    case AdType::kInterstitial: return kInterstitial;
    case AdType::kNonSkippableVideo: return kVideo;
    case AdType::kBanner:
    case AdType::kBannerTop: return kBanner;
    default:
      Warn("ads: unknown ad type %d", static_cast<int>(adType));
      return kKinds;
  }
}

float BuiltInAdService::LoadTimeOf(int kind) const {
  if (kind == kInterstitial) return interstitialLoadTime;
  if (kind == kVideo) return videoLoadTime;
  return bannerLoadTime;
}

void BuiltInAdService::Initialise(const std::string& appKey, int32_t adTypes) {
  if (initialised) {
    Warn("ads: the built-in service is already initialised; the second call is ignored");
    return;
  }
  // Only the key's form is checked here. A refusal leaves initialised false, so a later call can
  // still start the service.
  if (!AdKey::IsWellFormed(appKey)) {
    Warn("ads: the application key (%s) is not %zu lowercase hexadecimal characters; ads stay off",
         AdKey::Masked(appKey).c_str(), AdKey::kLength);
    return;
  }
  Begin(adTypes);
}

bool BuiltInAdService::InitialiseOwnCards(int32_t adTypes, const OwnCard& card) {
  if (initialised) {
    Warn("ads: the built-in service is already initialised; its own cards are not asked again");
    return false;
  }
  // An empty title keeps the present one, while an empty link replaces the old one and means the
  // card gets no tap area.
  if (!card.title.empty()) title = card.title;
  link = card.link;
  return Begin(adTypes);
}

bool BuiltInAdService::Begin(int32_t adTypes) {
  // The host comes first: without a world nothing is marked initialised, and the call can be
  // repeated later.
  if (!EnsureHost()) return false;
  initialised = true;
  // The interstitial number 3 has two bits, and both must be set: a mask of 1 gives 1 & 3 = 1,
  // which is not a request. The other types are single bits, and either banner bit asks for the
  // banner slot.
  const bool wants[kKinds] = {(adTypes & AdType::kInterstitial) == AdType::kInterstitial,
                              (adTypes & AdType::kNonSkippableVideo) != 0,
                              (adTypes & (AdType::kBanner | AdType::kBannerTop)) != 0};
  for (int k = 0; k < kKinds; ++k) {
    slots[k].requested = wants[k];
    slots[k].loadIn = LoadTimeOf(k);
  }
  return true;
}

World* BuiltInAdService::EnsureHost() {
  if (Object* h = host.Get()) return h->world();
  World* world = World::CurrentOrNull();
  if (!world) {
    Warn("ads: no world to show ads in");
    return nullptr;
  }
  Object* h = world->CreateObject("AdService");
  h->surviveLoads = true;
  // A weak reference, so the host object does not keep the service alive. It is empty unless a
  // shared_ptr owns the service.
  h->AddComponent<AdServiceHost>()->service = weak_from_this();
  host = h->GetHandle();
  return world;
}

bool BuiltInAdService::IsLoaded(int32_t adType) const {
  const int k = KindOf(adType);
  return k < kKinds && initialised && slots[k].loaded;
}

bool BuiltInAdService::IsShowing(int32_t adType) const {
  const int k = KindOf(adType);
  return k < kKinds && static_cast<bool>(slots[k].card);
}

bool BuiltInAdService::Show(int32_t adType) {
  const int k = KindOf(adType);
  if (k == kKinds) return false;
  Slot& slot = slots[k];
  // A banner on screen has already spent its loaded flag, so without this a repeated Show would
  // report failure.
  if (k == kBanner && slot.card) return true;
  World* world = slot.loaded ? EnsureHost() : nullptr;
  if (!world) {
    if (k == kVideo) NotifyVideo([](AdVideoListener& l) { l.OnNonSkippableVideoShowFailed(); });
    return false;
  }
  // A card removed by other means (its world ended) leaves no pause to give back.
  if (!slots[kInterstitial].card && !slots[kVideo].card) paused = false;
  // Spent before the card is built; Tick will not load this slot again while its card is up.
  slot.loaded = false;
  slot.card = BuildCard(*world, k)->GetHandle();
  if (k == kVideo) {
    videoLeft = videoSeconds;
    NotifyVideo([](AdVideoListener& l) { l.OnNonSkippableVideoShown(); });
  }
  // Runs after the listener was told, so time settings it makes in that call are the ones stored
  // and given back.
  if (k != kBanner) Pause(*world);
  return true;
}

void BuiltInAdService::Hide(int32_t adType) {
  const int k = KindOf(adType);
  if (k != kBanner) return;  // full-screen cards close only through their own button
  Slot& slot = slots[k];
  if (Object* card = slot.card.Get()) card->world()->Destroy(card);
  slot.card.Reset();
  // The next banner has to load again, so a Show right after hiding one returns false until Tick
  // has counted this down.
  slot.loadIn = bannerLoadTime;
}

bool BuiltInAdService::Close(int32_t adType) {
  const int k = KindOf(adType);
  if (k == kKinds || k == kBanner) return false;
  Slot& slot = slots[k];
  Object* card = slot.card.Get();
  if (!card) return false;
  // An unfinished video cannot be closed, which is why the closed notification below can always
  // report true.
  if (k == kVideo && videoLeft > 0) return false;
  card->world()->Destroy(card);
  slot.card.Reset();
  slot.loadIn = LoadTimeOf(k);
  // With both full-screen kinds up, closing one keeps the game stopped until the other goes too.
  // The listener is told last, when the slot is free and time is restored.
  if (!slots[kInterstitial].card && !slots[kVideo].card) Resume();
  if (k == kVideo) NotifyVideo([](AdVideoListener& l) { l.OnNonSkippableVideoClosed(true); });
  return true;
}

float BuiltInAdService::VideoSecondsLeft() const { return slots[kVideo].card ? videoLeft : 0.0f; }

void BuiltInAdService::Tick(float realSeconds) {
  if (!initialised) return;
  for (int k = 0; k < kKinds; ++k) {
    Slot& slot = slots[k];
    if (!slot.requested || slot.loaded || slot.card) continue;
    slot.loadIn -= realSeconds;
    if (slot.loadIn > 0) continue;
    // Set before the notification, so a listener may call Show from inside it.
    slot.loaded = true;
    if (k == kVideo) NotifyVideo([](AdVideoListener& l) { l.OnNonSkippableVideoLoaded(false); });
  }
  // The label rounds up: 4.2 seconds left reads 5 and 0.3 reads 1. It never reads 0, because at
  // zero or below FinishVideo hides it.
  if (slots[kVideo].card && videoLeft > 0) {
    videoLeft -= realSeconds;
    if (videoLeft <= 0) FinishVideo();
    else if (Object* label = videoCountdown.Get())
      label->GetComponent<Text>()->text = std::to_string(static_cast<int>(std::ceil(videoLeft)));
  }
}

void BuiltInAdService::FinishVideo() {
  // Clears any overshoot below zero; Close accepts the video from here on. The close button takes
  // the countdown's place in the same corner.
  videoLeft = 0;
  if (Object* label = videoCountdown.Get()) label->SetActive(false);
  if (Object* close = videoClose.Get()) close->SetActive(true);
  NotifyVideo([](AdVideoListener& l) { l.OnNonSkippableVideoFinished(); });
}

Object* BuiltInAdService::BuildCard(World& world, int kind) {
  Object* card = world.CreateObject(kCardNames[kind]);
  card->surviveLoads = true;
  auto* canvas = card->AddComponent<Canvas>();
  canvas->sortingOrder = kind == kBanner ? bannerOrder : fullScreenOrder;
  // The banner takes a fixed share of the screen's height in any shape, the share a screen
  // under it keeps free; the full-screen cards keep their whole layout in view.
  if (kind == kBanner) canvas->screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;

  // The banner is a strip across the top, as wide as the screen; the other cards fill it.
  Object* back = CreateWidget(world, card, "AdBackdrop",
                              kind == kBanner ? WidgetDef::Span({0, 1}, {1, 1}, {}, {0, bannerHeight}, {0.5f, 1})
                                              : WidgetDef::Fill());
  auto* image = back->AddComponent<UiImage>();
  image->color = kind == kBanner ? kBannerColour : kBackdrop;
  image->raycastTarget = true;  // the game under a card must not be cut through it

  if (kind == kBanner) {
    CreateLabel(world, back, "AdTitle", title, WidgetDef::Fill(), {.size = bannerHeight * 0.6f, .colour = kInk});
    return card;
  }
  CreateLabel(world, back, "AdTitle", title, WidgetDef::Fill(), {.size = kTitleSize, .shrinkToFit = true});
  if (!link.empty()) BuildLink(world, *back);
  Object* close = BuildCloseButton(world, *back, kind);
  if (kind == kVideo) {
    Text* count = CreateLabel(world, back, "AdCountdown", std::to_string(static_cast<int>(std::ceil(videoSeconds))),
                              kCornerSquare, {.size = kCountdownSize});
    // Handles rather than pointers, because Tick and FinishVideo use these later and the card may
    // be gone by then.
    videoCountdown = count->object().GetHandle();
    videoClose = close->GetHandle();
    // Hidden until FinishVideo shows it; an interstitial's button is there from the start.
    close->SetActive(false);
  }
  return card;
}

void BuiltInAdService::BuildLink(World& world, Object& card) {
  // Under the close button, which is built after it and so takes the presses in its corner.
  Object* tap = CreateWidget(world, &card, "AdLink", WidgetDef::Fill());
  auto* hit = tap->AddComponent<UiImage>();
  // Invisible, but the image is still needed as the raycast target that catches taps over the
  // whole card.
  hit->color = Color::Clear();
  hit->raycastTarget = true;
  // Copied into the listener, so the card keeps the address it was built with even if link
  // changes.
  std::string address = link;
  tap->AddComponent<Button>()->AddListener([address] { Application::OpenURL(address); });
}

Object* BuiltInAdService::BuildCloseButton(World& world, Object& card, int kind) {
  Object* close = CreateWidget(world, &card, "AdClose", kCornerSquare);
  close->AddComponent<UiImage>()->color = kCloseColour;
  const int32_t type = kind == kVideo ? AdType::kNonSkippableVideo : AdType::kInterstitial;
  // The button must not extend the service's life; once the service is gone, a press does nothing.
  std::weak_ptr<BuiltInAdService> self = weak_from_this();
  close->AddComponent<Button>()->AddListener([self, type] {
    if (auto s = self.lock()) s->Close(type);
  });
  CreateLabel(world, close, "AdCloseMark", "\xC3\x97", WidgetDef::Fill(), {.size = kCloseSize * 0.8f, .colour = kInk});  // U+00D7, the close cross
  return close;
}

void BuiltInAdService::Pause(World& world) {
  // A second full-screen card must not store the stopped time: with a scale of 1 saved by the
  // first, it would overwrite that with 0 and Resume would leave the game frozen.
  if (!pauseGame || paused) return;
  pausedScale = world.time.timeScale;
  pausedStep = world.time.fixedDeltaTime;
  world.SetTimeSettings(0, pausedStep);
  // Read after the service's own change, so that a different number in Resume means someone else
  // has set the time since.
  pausedVersion = world.time.settingsVersion;
  paused = true;
}

void BuiltInAdService::Resume() {
  if (!paused) return;
  paused = false;
  Object* h = host.Get();
  World* world = h ? h->world() : nullptr;
  // A time setting made while the card was up (a scene change, the pause menu) wins.
  if (world && world->time.settingsVersion == pausedVersion) world->SetTimeSettings(pausedScale, pausedStep);
}

}  // namespace hm
