#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "effects/PoolObjects.h"
#include "platform/ads/AdVideoListener.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progression/Game.h"
#include "round/CircularSaw.h"
#include "round/RoundListener.h"

namespace hm {

/// The play scene's HUD and the game's bookkeeper: score, lives, saw stock,
/// pause, the blood-colour panel and the end-of-game tally. It sits on the HUD
/// canvas, which is also the parent of mission cards and bonus texts.
/// It carries the video notifications but never registers for them, and listens to the round.
class UI final : public ComponentOf<UI>, public AdVideoListener, public RoundListener {
 public:
  /// The tips' texts, by Tip.
  static constexpr const char* kTipTexts[] = {"Cut a blue one: a wave comes!", "Cut ghosts fill the panel",
                                              "Tap the saw to clear the screen"};
  /// The notice lane a tip asks for first: under the warnings.
  static constexpr int kTipLane = 1;
  /// What a tap on the saw button with no saw left says: the video when its saw is earned and
  /// a video is ready, else that a finished game earns the next one.
  static constexpr const char* kSawByVideo = "+1 saw: watch a video in the menu";
  static constexpr const char* kSawAfterAGame = "+1 saw for a video after this game";

  static constexpr Color kLostLife{0.3f, 0.1f, 0.1f, 1};
  static constexpr Color kPoppedHeart{1, 0.35f, 0.3f, 1};
  /// Real seconds and the scale a lost heart's pop reaches while it fades.
  static constexpr float kHeartPopSeconds = 0.38f;
  static constexpr float kHeartPopScale = 1.9f;
  static constexpr Color kLevelUpColour{0, 1, 0, 1};
  static constexpr Color kLevelColour{1, 1, 1, 1};
  /// Scaled seconds the caption stays before the result panel.
  static constexpr float kGameOverDelay = 1.3f;
  static constexpr int kDebugSaws = 5;

  Handle<Text> txt_score;       ///< "Score:N", every physics step
  Handle<Text> txt_level;       ///< level line of the result panel
  Handle<Text> txt_experience;  ///< this game's experience on the result panel
  Handle<Text> txt_gameScore;   ///< this game's score on the result panel
  Handle<Text> txt_bestScore;   ///< the best score so far, this game's included
  Handle<Object> txtNewBest;    ///< "New best!", shown when this game beat the best score
  Handle<Text> txt_gameCoins;   ///< coins earned in this game; a reward paid on the panel counts too
  Handle<Object> p_GameOver;
  Handle<Object> txtGameOver;   ///< caption shown during the game-over delay
  std::array<Handle<UiImage>, 3> healths;  ///< life icons; icon i darkens when i lives remain
  Handle<Object> p_Pause;
  Handle<Text> txt_CountSaw;    ///< saw stock; the saw also writes its messages here
  Handle<hm::CircularSaw> circularSaw;  ///< the saw the button runs
  Handle<Object> btn_Saw;       ///< hidden until the first blue wave of the career
  Handle<UiImage> fillRect;     ///< progress in the level before this game
  Handle<UiImage> fillRect2;    ///< progress in the level with this game
  Handle<Object> panelColorBlood;
  Handle<PoolObjects> scoresAdditive;  ///< floating score texts of the defilement blade
  Handle<Object> blade;         ///< the live blade's object, remembered at the first pause
  std::vector<Handle<Object>> blades;  ///< blade templates by Game::usedBlade
  std::vector<Handle<Object>> boards;  ///< board templates by Game::usedBoard
  Handle<Object> edgeFlash;     ///< the red glow at the bottom edge where a lost stickman fell
  Handle<AudioSource> lostLifeSound;  ///< the low thud of a lost life
  std::array<Handle<Object>, 3> tips;  ///< the tips' labels, by Tip
  Handle<Object> sawHint;       ///< how to get a saw, shown by a tap on the saw with none left
  /// Where completed mission cards stand while the result panel is up: a column beside its
  /// window, so that no card covers the panel's lines.
  Handle<Object> resultCards;
  /// Canvas units between cards in that column.
  static constexpr float kResultCardGap = 16;

  /// The live HUD, set at its creation.
  static Handle<UI> inst;
  /// Raised when the game-over sequence starts; cleared at game start and by the coin board.
  static bool gameOver;
  /// The wave warning's object, kept inactive until a wave is called.
  static Handle<Object> txtWarningWave;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  /// Escape or the phone's Back key pauses and resumes; losing the focus pauses.
  void Update() override;

  /// Darkens the icon whose index equals HealthManager::health (already lowered).
  void HealtChange();
  /// Makes a lost life felt: the heart that went pops, the bottom edge flashes red where the
  /// stickman fell (a world point), a low thud, a light camera shake.
  void FeelLostLife(Vec3 where);
  /// Shows a tip unless this career has seen it; it is stored as seen at once.
  void ShowTip(Tip tip);
  /// The end-of-game sequence; the lose zone runs it as its own routine. The cutting board is
  /// told at once, the career's tally (Game::TallyGameOver) runs when the result shows.
  Routine GameOver() override;
  /// True from the start of the game-over sequence on, whatever the coin board does with
  /// gameOver when it pays.
  bool Over() const { return over; }
  /// true: blade hidden, time stopped (0, 0.05 s), pause panel shown; false undoes it.
  void Pause(bool pause);
  /// Normal time, reloads the active scene by name, then maybe an interstitial.
  void Reset();
  /// Normal time, back to scene 0 on its mode-1 panel, then maybe an interstitial.
  void OpenMenu();
  /// Shows the blood-colour panel and stops time (0, 0); the panel restores it on closing.
  void OpenPanelColorBlood();
  /// Spends one saw when the stock allows it, else says how to get one; always refreshes the
  /// label. Once the game is over
  /// it does nothing: the last pieces may still fly, but a saw would buy nothing.
  void CircularSaw();
  /// The line a tap on the saw with none left shows, in the player's language.
  static std::string HowToGetASaw();
  /// One more saw, saved at once.
  void AddSaw();
  /// One saw less, saved at once.
  void SubSaw();
  /// txt_CountSaw = Game::firstSaw followed by Game::secondSaw.
  void ConvertCountSaw();
  /// Writes the ten end-of-game mission counters, flushing after each.
  static void SaveStats();

  // What the round tells: RoundListener.
  /// HealtChange, then FeelLostLife.
  void LifeLost(Vec3 where) override;
  /// ShowTip.
  void TipDue(Tip tip) override;
  /// Shows the wave warning (txtWarningWave).
  void WaveCalled() override;
  /// ConvertCountSaw.
  void SawStockChanged() override;
  /// txt_CountSaw shows `text`.
  void SawMessage(const std::string& text) override;
  /// Shows btn_Saw and its glow; returns btn_Saw.
  Handle<Object> SawRevealed() override;
  /// The HUD's canvas.
  Object* NoticeParent() override { return &object(); }
  /// scoresAdditive.
  PoolObjects* ScoreTexts() override { return scoresAdditive.Get(); }

  /// Coins earned since this game started (mission rewards, the coin board).
  int32_t GameCoins() const { return Game::coins - coinsAtStart; }
  /// True when this game's score beat the best score before it.
  bool NewBest() const { return newBest; }

 private:
  /// Runs the saw; it gives the saw back itself when nothing is in range.
  void RunCircularSaw();
  /// Counts a saw use, stored at once, while a saw-use mission is live.
  void CountSawUse();
  void HandleDebugKeys();
  /// Shows HowToGetASaw in a free notice lane.
  void ShowHowToGetASaw();
  /// The notice lanes (hints, warnings, tips) are hidden from the game over on and while the
  /// pause or the blood-colour panel is open: a notice would show through the panel's shade.
  void HideNoticesUnderPanels();
  /// With the result panel up, moves every completed card into resultCards and stacks them
  /// there, each scaled down as far as the column needs.
  void StandCardsBesideResult();
  void LoadCareer();
  void PlaceTemplates();
  void TintDropIcon();
  void ShowResult();
  void PopHeart(int32_t lives);
  void FlashEdge(Vec3 where);
  /// The score to beat: a new best is stored with the game over.
  void ShowBest();

  int32_t coinsAtStart = 0;
  bool newBest = false;

  int64_t debugKeyFrame = -1;  ///< several physics steps in one frame see the same key
  bool over = false;
};

}  // namespace hm
