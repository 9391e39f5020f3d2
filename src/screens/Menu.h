#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdVideoListener.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/web/BundleLimits.h"
#include "progression/SawButton.h"

namespace hm {

class Missions;

/// The main menu (scene 0): loads the career, switches panels, starts games carrying the
/// mission cards, opens the shops and two outside pages, plays the downloaded promotion
/// animation and grants a saw for a closed video. Owns the class-wide flags through which
/// the game and the shops steer the next menu start.
class Menu final : public ComponentOf<Menu> {
 public:
  /// Scaled seconds the reward notice stays.
  static constexpr float kRewardSeconds = 3.8f;
  /// Scaled seconds each promotion frame is shown.
  static constexpr float kFrameSeconds = 0.03f;
  /// The built-in bundle, among the game's data files (Application::DataDirectory).
  static constexpr const char* kDefaultBundleFile = "promo.zip";

  Handle<Object> p_Modes;    ///< the list of modes
  Handle<Object> p_Mode_1;   ///< the entry to a game, with the mission cards
  Handle<Object> p_Mode_2;
  Handle<Text> txt_Coins;
  Handle<Text> txt_Level;
  Handle<Object> p_Reward;   ///< the notice after a video
  Handle<Text> tsdsdg;       ///< showReward as "True" or "False"
  Handle<UiImage> imageAd;   ///< the promotion animation's current frame
  Handle<Object> loading;    ///< shown while the promotion bundle downloads
  Handle<Button> btnOpenAd;  ///< opens the promoted game's store page
  Handle<Object> btnPrivacy; ///< hidden when no privacy-policy address is configured
  Handle<Object> p_Exit;     ///< asks before quitting
  Handle<Object> btnReward;  ///< "+1 saw": plays the rewarded video; shown only while one is loaded
  Handle<Object> txtAllDone; ///< says every mission is done, where the grid would be empty
  Handle<Text> txt_Saws;     ///< the saw stock, beside the coins
  Handle<Text> txtReward;    ///< the reward button's caption: "+1 saw", or when the next is earned
  Handle<Object> txtUpdate;  ///< says a new version of the page is ready

  /// The reward button's caption while its saw waits for a finished game.
  static constexpr const char* kRewardAfterAGame = "+1 saw after a game";
  /// True from a press of the reward button until its video closes: that close spends the
  /// earned video saw (SawButton::videoSawEarned). A video the full-screen rhythm shows spends
  /// nothing; it comes every second game at most.
  static bool buttonVideo;

  /// When true at a menu start, the menu opens on its mode-1 panel and clears it.
  static bool showMode_1;
  /// While true the HUD hides its saw button; cleared at the first blue wave. Stored with the career.
  static inline bool& hideSaw = SawButton::hideSaw;
  /// True from a video's close until the reward notice hides again.
  static bool showReward;
  /// True once the promotion frames have been downloaded in this process.
  static bool loaded;
  /// The live menu's reward panel.
  static Handle<Object> reward;
  /// The promotion animation's frames, in the bundle's order.
  static std::vector<std::shared_ptr<const Sprite>> sprites;
  /// The last download failure, for the state account; empty after a success.
  static std::optional<std::string> bundleError;
  /// What a download may cost; tests shorten the waits.
  static BundleLimits bundleLimits;

  void Start() override;
  void OnSceneLoaded(int sceneIndex) override;
  void FixedUpdate() override;
  /// Escape or the phone's Back key goes back one panel; the reward button follows the video.
  void Update() override;

  void OpenMode_1();
  void OpenMode_2();
  void OpenModes();
  /// Starts a game, carrying the mission cards into it.
  void Mode_1();
  void OpenBlades();
  void OpenBoards();
  /// Quits the application.
  void Exit();
  /// Shows or hides the quit question.
  void AskExit(bool ask);
  /// One panel back: the question away, a mode's panel back to the modes, and from the
  /// modes the quit question.
  void Back();
  void PrivacyPolicy();
  void OpenAd();
  /// The reward button: plays the rewarded video, whose close grants a saw; nothing while this
  /// career's video saw is spent until a game is finished.
  void WatchVideo();
  /// Shows the reward notice for 3.8 s.
  void ShowReward();
  /// One saw more in the stock, saved at once.
  static void AddSaw();

  /// The bundle address: the configured one, else the built-in file among the data files.
  static std::string BundleAddress();
  /// Name of the panel the player sees, or empty.
  std::string ActivePanel() const;

 private:
  void LoadCareer();
  void RegisterVideoListener();
  void ShowLinks();
  /// The one line where an empty grid would be: every mission of the list is done.
  void ShowAllDone();
  /// Shown while a video is loaded; pressable, and "+1 saw", only while its saw is earned.
  void ShowRewardButton();
  /// Every mission card on offer or travelling, whether its panel is shown or not.
  std::vector<Missions*> Cards() const;
  /// Detaches every card to travel with the player, each taking its grid place along.
  void CarryCards(bool keepWorld);
  Routine LoadBundle();
  Routine SpriteSwitch();
  Routine HideReward();
  void BundleFailed(const std::string& error);

  int64_t debugKeyFrame = -1;  ///< several physics steps in one frame see the same key
};

/// The menu's receiver of the video notifications. The ad service keeps it alive, so a video
/// that closes while another scene is loaded still grants its saw.
class MenuVideoListener final : public AdVideoListener {
 public:
  explicit MenuVideoListener(Handle<Menu> menu) : menu(std::move(menu)) {}
  void OnNonSkippableVideoClosed(bool finished) override;
  /// A press of the reward button that showed nothing spends nothing.
  void OnNonSkippableVideoShowFailed() override;

 private:
  Handle<Menu> menu;
};

}  // namespace hm
