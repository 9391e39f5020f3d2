/*
 * Exercises the static ad calls of the game against two services: a fake that records what it was
 * asked, and the built-in one that draws its cards into a headless widget layer. A test installs a
 * service first and then builds the scene's Advertising, because building it hands the configured
 * key to whichever service is installed. After that the static calls decide whether to ask the
 * service, and the test reads the recorded calls, the listener's words or the widgets. Service,
 * key and counters outlive a scene, so the base fixture resets them around each test. Time passes
 * only when a test runs frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/AdsContent.h"
#include "platform/ads/AdKey.h"
#include "platform/ads/AdService.h"
#include "platform/ads/BuiltInAdService.h"
#include "platform/ads/FakeAdService.h"
#include "platform/automation/StateReport.h"
#include "platform/core/World.h"
#include "platform/services/Application.h"
#include "platform/services/Config.h"
#include "platform/ui/Text.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "screens/Advertising.h"

namespace hm::test {
namespace {

// Seconds per frame. Twenty frames make one second, and waits written as "+ kDt" allow one frame
// more than the time itself.
constexpr float kDt = 0.05f;
// A well-formed key: 48 lower-case hexadecimal digits. The malformed keys below differ from it in
// length, letter case or characters.
const std::string kGoodKey = "0123456789abcdef0123456789abcdef0123456789abcdef";

using Call = FakeAdService::Call;

/// Writes down every video notification in the order they came.
struct RecordingListener final : AdVideoListener {
  // Compared as a whole list, so a missing, extra or misplaced notification fails a test. Tests
  // clear it after loading when they care only about what a show brings.
  std::vector<std::string> heard;
  void OnNonSkippableVideoLoaded(bool isPrecache) override { heard.push_back("loaded"); }
  void OnNonSkippableVideoFailedToLoad() override { heard.push_back("failedToLoad"); }
  void OnNonSkippableVideoShowFailed() override { heard.push_back("showFailed"); }
  void OnNonSkippableVideoShown() override { heard.push_back("shown"); }
  void OnNonSkippableVideoFinished() override { heard.push_back("finished"); }
  // The flag becomes part of the word, so a list comparison also tells a finished video from one
  // closed early.
  void OnNonSkippableVideoClosed(bool finished) override { heard.push_back(finished ? "closed" : "closedEarly"); }
  void OnNonSkippableVideoExpired() override { heard.push_back("expired"); }
};

/// A fresh process as far as ads go, with the configured key set by the test.
class AdsTest : public ::testing::Test {
 protected:
  // The key is saved before it is replaced, because Config::Active() is shared by all tests of the
  // process. TearDown puts it back.
  void SetUp() override {
    World::ResetStatics();
    savedKey = Config::Active().adAppKey;
    Config::Active().adAppKey = kGoodKey;
  }
  // Runs while the world member still exists, since fixture members are destroyed after TearDown.
  void TearDown() override {
    Config::Active().adAppKey = savedKey;
    World::ResetStatics();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(kDt);
  }
  // Adding 0.5 rounds to the nearest frame. One second is 20 frames even if the float division
  // gives slightly less than 20, which plain truncation would turn into 19.
  void RealSeconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

  World world;
  std::string savedKey;
};

class AdvertisingTest : public AdsTest {
 protected:
  void SetUp() override {
    // The base set-up resets the statics, so it has to come before the install; the other way
    // round the reset could undo it.
    AdsTest::SetUp();
    AdService::Install(fake);
  }
  /// The Advertising of a scene, created as a scene builder would.
  void Build() { content::BuildAdvertising(world); }

  // The test keeps its own reference to the service it installs, to set what is loaded and to read
  // the calls. Table tests replace it with a new fake for each row.
  std::shared_ptr<FakeAdService> fake = std::make_shared<FakeAdService>();
};

// Builds Advertising twice, once directly and once through a scene load, and expects the service
// to be initialised by the first alone.
TEST_F(AdvertisingTest, GoodKeyInitialisesOncePerProcess) {
  world.RegisterScene(1, "Mode 1", content::BuildAdvertising);
  Build();
  ASSERT_TRUE(world.LoadScene(1));
  Frames(2);
  // Comparing the full list checks the count and the mask together: a second Initialise would add
  // an entry and fail.
  EXPECT_EQ(fake->CallsOf("Initialise"), (std::vector<Call>{{"Initialise", 135}})) << "mask 135, once";
  EXPECT_EQ(fake->lastKey, kGoodKey);
  EXPECT_EQ(Advertising::appKey, kGoodKey);
  EXPECT_TRUE(Advertising::sdkInit);
  EXPECT_TRUE(Advertising::AdsOn());
}

// Builds twice with each malformed key. The key must not reach Initialise, the video falls back to
// the service's own card, and the remaining ad calls go quiet.
TEST_F(AdvertisingTest, BadKeyIsReportedOnceMaskedAndAdsStayOff) {
  const std::string bad[] = {
      "",
      "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF",   // upper case
      "0123456789abcdef0123456789abcdef0123456789abcde",    // 47
      "0123456789abcdef0123456789abcdef0123456789abcdef0",  // 49
      "0123456789abcdeg0123456789abcdef0123456789abcdef",   // not hex
      "secret-key-pasted-from-the-wrong-dashboard-page!",
  };
  for (const std::string& key : bad) {
    SCOPED_TRACE("key \"" + key + "\"");
    // The reset and a new fake give each key a process of its own. Without them the "once" checks
    // would count what an earlier key had already used up.
    World::ResetStatics();
    AdService::Install(fake = std::make_shared<FakeAdService>());
    // Everything is loaded on purpose, so the silence checked below comes from ads being off and
    // not from a lack of ads.
    fake->loaded = {AdType::kNonSkippableVideo, AdType::kInterstitial, AdType::kBannerTop};
    Config::Active().adAppKey = key;

    // One capture spans both builds, so the newline count shows whether the second build repeats
    // the report.
    testing::internal::CaptureStderr();
    Build();
    Build();  // a later scene's Advertising
    const std::string log = testing::internal::GetCapturedStderr();

    // No key at all is the usual case, told only with --verbose; a wrong one is worth a line.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), key.empty() ? 0 : 1) << log;
    // Searching for an empty prefix would succeed at position 0, so the search needs a key longer
    // than the eight characters looked for.
    if (key.size() > 8) {
      EXPECT_EQ(log.find(key.substr(0, 8)), std::string::npos) << "key shown: " << log;
    }
    EXPECT_TRUE(fake->CallsOf("Initialise").empty());
    EXPECT_EQ(fake->CallsOf("InitialiseOwnCards"), (std::vector<Call>{{"InitialiseOwnCards", 128}}))
        << "the reward video still has the service's own card, once";
    EXPECT_FALSE(Advertising::AdsOn());
    EXPECT_TRUE(Advertising::appKey.empty());

    // Drops the initialisation calls, leaving the list to what the three calls below ask.
    fake->calls.clear();
    // Called twice because the first call of a pair asks nothing even when ads are on.
    Advertising::ShowInterstitial();
    Advertising::ShowInterstitial();
    Advertising::ShowBanner();
    EXPECT_TRUE(fake->calls.empty()) << "ads are off: the service is never asked";
    EXPECT_EQ(Advertising::countPlay, 0);
  }
}

// Calls work in pairs: the first raises countPlay to 1, the second tries to show an ad and sets it
// back to 0 whatever the outcome.
TEST_F(AdvertisingTest, EverySecondCallAttemptsAFullScreenAdPreferringTheVideo) {
  struct Case {
    const char* name;
    std::set<int32_t> loaded;
    std::vector<Call> shown;  ///< Show calls made by the second call
  };
  // The number in each expected Show is the ad type passed to the service: 128 for the video, 3
  // for the interstitial. With both loaded the video alone is shown.
  const Case cases[] = {
      {"video only", {AdType::kNonSkippableVideo}, {{"Show", 128}}},
      {"interstitial only", {AdType::kInterstitial}, {{"Show", 3}}},
      {"both", {AdType::kNonSkippableVideo, AdType::kInterstitial}, {{"Show", 128}}},
      {"nothing", {}, {}},
  };
  // Built once for all rows. Each row makes two calls and ends with countPlay at 0, so the next
  // row starts on a first call again.
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake->loaded = c.loaded;
    fake->calls.clear();
    Advertising::ShowInterstitial();
    EXPECT_TRUE(fake->calls.empty()) << "the first call asks nothing";
    EXPECT_EQ(Advertising::countPlay, 1);
    Advertising::ShowInterstitial();
    EXPECT_EQ(fake->CallsOf("Show"), c.shown);
    EXPECT_EQ(Advertising::countPlay, 0) << "reset whether or not an ad was shown";
  }
}

// Four calls in a row: the second finds nothing loaded but still resets the count, so the third
// merely counts although an interstitial is ready by then, and the fourth shows it.
TEST_F(AdvertisingTest, FailedAttemptStillWaitsTwoCallsForTheNext) {
  Build();
  Advertising::ShowInterstitial();
  Advertising::ShowInterstitial();  // nothing loaded
  fake->loaded = {AdType::kInterstitial};
  Advertising::ShowInterstitial();
  EXPECT_TRUE(fake->CallsOf("Show").empty());
  Advertising::ShowInterstitial();
  EXPECT_EQ(fake->CallsOf("Show"), (std::vector<Call>{{"Show", 3}}));
}

TEST_F(AdvertisingTest, BannerShowsOnlyWhenLoadedAndHidesHarmlessly) {
  Build();
  Advertising::ShowBanner();
  EXPECT_TRUE(fake->CallsOf("Show").empty());
  // No banner is up, yet the request is passed on with the banner's type, 16. The service has to
  // accept a hide with nothing to hide.
  Advertising::HideBanner();
  EXPECT_EQ(fake->CallsOf("Hide"), (std::vector<Call>{{"Hide", 16}}));

  fake->loaded = {AdType::kBannerTop};
  Advertising::ShowBanner();
  EXPECT_TRUE(fake->IsShowing(AdType::kBannerTop));
}

// Reads the ads part of the state report after the first and the second call of a pair, where the
// count goes from 1 back to 0 and the video appears as showing.
TEST_F(AdvertisingTest, StateAccountTellsCountAndWhatIsShowing) {
  Build();
  fake->loaded = {AdType::kNonSkippableVideo};
  Advertising::ShowInterstitial();
  nlohmann::json ads = StateReport::Build(world)["ads"];
  EXPECT_EQ(ads["countPlay"], 1);
  EXPECT_EQ(ads["sdkInit"], true);
  EXPECT_TRUE(ads["showing"].empty());
  Advertising::ShowInterstitial();
  // The report is a snapshot, so it has to be built again to see what the second call changed.
  ads = StateReport::Build(world)["ads"];
  EXPECT_EQ(ads["countPlay"], 0);
  EXPECT_EQ(ads["showing"], nlohmann::json::array({"nonSkippableVideo"}));
  // Searches the text of the whole report, not just its ads part, so the key is caught wherever it
  // might turn up.
  EXPECT_EQ(StateReport::Build(world).dump().find(kGoodKey), std::string::npos) << "the key stays out";
}

// VideoReady is false before loading, true once a video is loaded, and false again while it plays.
// In the row where the video is off, loading changes nothing and ShowVideo shows nothing.
TEST_F(AdvertisingTest, TheRewardVideoPlaysOnlyWhileOneIsLoaded) {
  struct Case {
    const char* name;
    std::string key;
    bool ownCards;  ///< the service has cards of its own
    // Expected both for the flag itself and for whether a loaded video becomes ready and can be
    // shown.
    bool videoOn;
  };
  const Case cases[] = {
      {"with the key", kGoodKey, true, true},
      {"own cards without a key", "", true, true},
      {"no key and no cards of its own", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World::ResetStatics();
    AdService::Install(fake = std::make_shared<FakeAdService>());
    // Has to be set before Build, which is when the service is asked to initialise its own cards.
    fake->hasOwnCards = c.ownCards;
    Config::Active().adAppKey = c.key;
    testing::internal::CaptureStderr();
    Build();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Advertising::videoOn, c.videoOn);
    EXPECT_FALSE(Advertising::VideoReady()) << "nothing loaded yet";
    // The interstitial is loaded too, so the check of the Show calls proves that ShowVideo does
    // not fall back to it or add it.
    fake->loaded = {AdType::kNonSkippableVideo, AdType::kInterstitial};
    EXPECT_EQ(Advertising::VideoReady(), c.videoOn);
    Advertising::ShowVideo();
    EXPECT_EQ(fake->IsShowing(AdType::kNonSkippableVideo), c.videoOn);
    EXPECT_FALSE(Advertising::VideoReady()) << "not while it plays";
    EXPECT_TRUE(fake->CallsOf("Show") == (c.videoOn ? std::vector<Call>{{"Show", 128}} : std::vector<Call>{}));
  }
}

TEST_F(AdvertisingTest, WithoutAKeyTheOwnVideoPromotesOurOtherGameWhenOneIsConfigured) {
  Config::Active().adAppKey = "";
  // Set before Build, since the card's title and link are handed over during initialisation.
  Config::Active().promotedGameUrl = "https://example.com/other";
  testing::internal::CaptureStderr();
  Build();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(fake->lastOwnCard.title, Advertising::kPromotedTitle);
  EXPECT_EQ(fake->lastOwnCard.link, "https://example.com/other");
  // TearDown restores the key but not this address, so it is cleared here. The checks above are
  // EXPECTs, which let the test run on to this line.
  Config::Active().promotedGameUrl.clear();
}

// For a 48-character key the first 44 must not appear as a run, and the length must be told. The
// good key has no "48" among its digits, so a match comes from the length.
TEST(AdKeyTest, MaskNeverShowsMoreThanTheTail) {
  const std::string masked = AdKey::Masked(kGoodKey);
  EXPECT_EQ(masked.find(kGoodKey.substr(0, 44)), std::string::npos) << masked;
  EXPECT_NE(masked.find("48"), std::string::npos) << masked;
  EXPECT_EQ(AdKey::Masked("abc123"), "6 characters") << "a short key shows nothing of itself";
}

/// The built-in service behind the game's own Advertising, drawing into a headless widget layer.
class BuiltInAdsTest : public AdsTest {
 protected:
  // Service and listener are in place before Advertising is built, because building it starts the
  // loading and the listener must be there for the "loaded" notice.
  void SetUp() override {
    AdsTest::SetUp();
    AdService::Install(ads);
    ads->SetVideoListener(listener);
    UiSystem::Of(world);
    content::BuildAdvertising(world);
    world.RunFrame(kDt);
  }
  Object* Widget(const std::string& name) { return UiSystem::Of(world).FindActiveWidget(name); }
  /// A card's root: a canvas, not a widget of its own.
  Object* Card(const std::string& name) { return world.FindObject(name); }
  // Presses and releases at the widget's centre, with a frame after each so that the interface
  // sees two separate events. A failed ASSERT ends this helper, not the calling test.
  void Tap(const std::string& name) {
    auto at = UiSystem::Of(world).WidgetCentreOnScreen(name);
    ASSERT_TRUE(at.has_value()) << name << " is not on screen";
    world.input.PushPointerDown(*at);
    world.RunFrame(kDt);
    world.input.PushPointerUp();
    world.RunFrame(kDt);
  }
  // Gives up after 200 frames, which is 10 seconds at 0.05 each, so an ad that does not load fails
  // the test instead of hanging it.
  void WaitUntilLoaded(int32_t type) {
    for (int i = 0; i < 200 && !ads->IsLoaded(type); ++i) world.RunFrame(kDt);
    ASSERT_TRUE(ads->IsLoaded(type)) << "type " << type << " never loaded";
  }

  std::shared_ptr<BuiltInAdService> ads = std::make_shared<BuiltInAdService>();
  std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
};

TEST_F(BuiltInAdsTest, EachTypeLoadsAShortWhileAfterInitialisation) {
  ASSERT_TRUE(ads->IsInitialised());
  for (int32_t type : {AdType::kInterstitial, AdType::kNonSkippableVideo, AdType::kBannerTop})
    EXPECT_FALSE(ads->IsLoaded(type)) << "type " << type << " loaded at once";
  // The video's loading time is enough for all three types, so the other two must load no later
  // than the video does.
  RealSeconds(ads->videoLoadTime + kDt);
  for (int32_t type : {AdType::kInterstitial, AdType::kNonSkippableVideo, AdType::kBannerTop})
    EXPECT_TRUE(ads->IsLoaded(type)) << "type " << type;
  // Three types have loaded but one notice came: the listener hears of the video alone.
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"loaded"}));
}

TEST_F(BuiltInAdsTest, InterstitialClosesAtOnceAndGivesTimeBack) {
  WaitUntilLoaded(AdType::kInterstitial);
  // The video may have loaded during the same wait; its notice is dropped so that the list below
  // shows what the interstitial adds.
  listener->heard.clear();
  ASSERT_TRUE(ads->Show(AdType::kInterstitial));
  EXPECT_NE(Card("AdInterstitial"), nullptr);
  EXPECT_EQ(world.time.timeScale, 0.0f) << "the game waits under the card";
  // The builder is empty, so a close button found after the load belongs to the card that was
  // already open.
  world.RegisterScene(1, "Mode 1", [](World&) {});
  ASSERT_TRUE(world.LoadScene(1));  // a restart asks for its ad right after the reload
  world.RunFrame(kDt);
  ASSERT_NE(Widget("AdClose"), nullptr) << "closable at once, even across the reload";
  Tap("AdClose");
  EXPECT_EQ(Card("AdInterstitial"), nullptr);
  EXPECT_FALSE(ads->IsShowing(AdType::kInterstitial));
  EXPECT_EQ(world.time.timeScale, 1.0f);
  EXPECT_TRUE(listener->heard.empty()) << "an interstitial tells the video listener nothing";
}

// Checks both sides of the countdown: half a second before its end there is no button and Close
// refuses, half a second after it the button is there and works.
TEST_F(BuiltInAdsTest, VideoOffersItsCloseButtonOnlyAfterTheCountdown) {
  WaitUntilLoaded(AdType::kNonSkippableVideo);
  listener->heard.clear();
  Advertising::ShowInterstitial();
  Advertising::ShowInterstitial();
  ASSERT_TRUE(ads->IsShowing(AdType::kNonSkippableVideo)) << "the game's second call shows the video";
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"shown"}));

  RealSeconds(ads->videoSeconds - 0.5f);
  EXPECT_EQ(Widget("AdClose"), nullptr) << ads->VideoSecondsLeft() << " s left";
  EXPECT_FALSE(ads->Close(AdType::kNonSkippableVideo));
  EXPECT_NE(Card("AdVideo"), nullptr);

  // From 0.5 seconds before the end to 0.5 seconds past it, enough for "finished" to be heard
  // before anyone closes the card.
  RealSeconds(1.0f);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"shown", "finished"}));
  ASSERT_NE(Widget("AdClose"), nullptr);
  Tap("AdClose");
  EXPECT_EQ(Card("AdVideo"), nullptr);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"shown", "finished", "closed"}));
  EXPECT_EQ(world.time.timeScale, 1.0f);
}

// The fixture has run a single frame, so the video is still loading. Show returns false, draws no
// card and tells the listener.
TEST_F(BuiltInAdsTest, VideoShownBeforeItLoadedFailsToTheListener) {
  EXPECT_FALSE(ads->Show(AdType::kNonSkippableVideo));
  EXPECT_EQ(Card("AdVideo"), nullptr);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"showFailed"}));
}

TEST_F(BuiltInAdsTest, BannerIsATopStripThatHides) {
  WaitUntilLoaded(AdType::kBannerTop);
  Advertising::ShowBanner();
  Object* strip = Widget("AdBackdrop");
  ASSERT_NE(strip, nullptr);
  const Rect r = strip->GetComponent<RectTransform>()->WorldRect();
  EXPECT_FLOAT_EQ(r.yMax(), 1080.0f) << "along the top edge";
  EXPECT_FLOAT_EQ(r.width, 1920.0f);
  EXPECT_FLOAT_EQ(world.time.timeScale, 1.0f) << "a banner does not stop the game";
  Advertising::HideBanner();
  world.RunFrame(kDt);
  EXPECT_EQ(Card("AdBanner"), nullptr);
  // Hiding a banner that is already gone must be harmless, as the game may ask for it more than
  // once.
  Advertising::HideBanner();
}

TEST_F(BuiltInAdsTest, BannerTakesTheSameShareOfTheHeightOnEveryScreen) {
  // A shop keeps this share of the screen free for the banner, whatever the screen's shape.
  WaitUntilLoaded(AdType::kBannerTop);
  Advertising::ShowBanner();
  for (Vec2 screen : {Vec2{1920, 1080}, Vec2{1280, 720}, Vec2{1024, 768}, Vec2{2560, 1080}, Vec2{1080, 1920}}) {
    // The size changes under a banner that is already up and no frame runs in between, so
    // ScreenRect has to follow the current size by itself.
    UiSystem::Of(world).screenSize = screen;
    Object* strip = Widget("AdBackdrop");
    ASSERT_NE(strip, nullptr);
    const Rect r = strip->GetComponent<RectTransform>()->ScreenRect();
    const std::string at = std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
    // bannerHeight is measured on a screen 1080 high. At 1280x720 the strip is two thirds of it in
    // pixels, and at 1080x1920 about 1.78 times it.
    EXPECT_NEAR(r.height, screen.y * ads->bannerHeight / 1080, 0.01f) << at;
    EXPECT_NEAR(r.width, screen.x, 0.01f) << at;
    EXPECT_NEAR(r.yMax(), screen.y, 0.01f) << at;
  }
}

// Uses a service of its own, because the one from the fixture was already initialised with a key
// and initialisation works once per service.
TEST_F(BuiltInAdsTest, OwnCardsWithoutAKeyLoadOnlyWhatWasAskedAndLinkTheCard) {
  auto own = std::make_shared<BuiltInAdService>();
  AdService::Install(own);
  own->SetVideoListener(listener);
  ASSERT_TRUE(own->InitialiseOwnCards(AdType::kNonSkippableVideo, {"Try our other game!", "https://example.com/other"}));
  EXPECT_FALSE(own->InitialiseOwnCards(AdType::kNonSkippableVideo, {})) << "once per service";
  RealSeconds(own->videoLoadTime + kDt);
  EXPECT_TRUE(own->IsLoaded(AdType::kNonSkippableVideo));
  EXPECT_FALSE(own->IsLoaded(AdType::kInterstitial)) << "only the video was asked for";
  EXPECT_FALSE(own->IsLoaded(AdType::kBannerTop));
  listener->heard.clear();
  ASSERT_TRUE(own->Show(AdType::kNonSkippableVideo));
  Object* title = Widget("AdTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<Text>()->text, "Try our other game!");
  // The link works while the countdown is still running, and following it leaves the card up: the
  // close button is tapped later.
  Tap("AdLink");
  EXPECT_EQ(Application::lastOpenedURL(), "https://example.com/other");
  RealSeconds(own->videoSeconds + kDt);
  Tap("AdClose");
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"shown", "finished", "closed"}));
  // Puts the fixture's service back in place of the local one.
  AdService::Install(ads);
}

// Calls the service directly, so it is the service's own check of the key that is tested, not the
// one reached through Advertising.
TEST_F(BuiltInAdsTest, MalformedKeyLeavesTheServiceOff) {
  auto other = std::make_shared<BuiltInAdService>();
  testing::internal::CaptureStderr();
  other->Initialise("0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF", Advertising::kInitMask);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(other->IsInitialised());
  // The key repeats this 16-character run three times, so finding it once in the log would mean a
  // large part of the key was printed.
  EXPECT_EQ(log.find("0123456789ABCDEF"), std::string::npos) << log;
}

}  // namespace
}  // namespace hm::test
