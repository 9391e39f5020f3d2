#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hm {

/// The player's career, process-wide, outliving every scene.
class Game final : public ComponentOf<Game> {
 public:
  static int32_t exp;        ///< total experience: the sum of all finished games' scores
  static int32_t expLocal;   ///< experience inside the current level
  static int32_t lvl;        ///< current level, 1 or more
  static int32_t coins;
  static int32_t leftExp;    ///< requirement of the current level
  static std::array<bool, 4> blades;
  static std::array<int32_t, 4> priceBlades;
  static std::array<int32_t, 4> levelBlades;
  static std::array<bool, 3> boards;
  static std::array<int32_t, 3> priceBoards;
  static std::array<int32_t, 3> levelBoards;
  static int32_t usedBlade;  ///< index of the selected blade
  static int32_t usedBoard;  ///< index of the selected cutting board
  static int32_t countCompleteMissions;
  /// By mission-list index: that mission was completed (an index past the end: not yet).
  static std::vector<bool> missionsDone;
  static bool newLevel;  ///< raised when the level went up; cleared by the HUD
  static std::string firstSaw;  ///< leading digit of the saw stock, empty below 10
  static std::string secondSaw; ///< the other digits of the saw stock
  static int32_t colorBlood; ///< 0 or 1: which blood templates and colours are used
  static int32_t bestScore;  ///< the highest score of a finished game: the number to beat
  /// The one-line explanations shown once per career, by Tip: already shown.
  static std::array<bool, 3> tipsShown;

  static constexpr int32_t kFirstRequirement = 188;  ///< experience to complete level 1
  static constexpr float kRequirementPower = 1.198f;

  /// LoadLevel().
  void Start() override;
  /// Loads the experience and the level (Saves), then CalculateLvl(): the level is the one the
  /// experience gives, whatever the store holds under "lvl".
  static void LoadLevel();

  /// Walks the level curve from exp: sets lvl, expLocal (experience inside
  /// the level) and leftExp (the level's requirement); raises newLevel when
  /// lvl went above its previous value, never clears it.
  static void CalculateLvl();
  /// The requirement of the level after one needing `requirement`: the
  /// single-precision power 1.198, truncated, at most 2147483647.
  static int32_t NextRequirement(int32_t requirement);

  /// The career's side of a finished game, in this order: `score` joins exp; the level is walked
  /// again when a Game is live in `world` (the play scene has one); a score above bestScore
  /// becomes it; a game of the play scene counts for countMode_1; then all of it is stored with
  /// the end-of-game counters in one commit, so a crash never keeps the experience and loses the
  /// counters. True when the score beat the best before it.
  static bool TallyGameOver(World& world, int32_t score);

  /// Adds a game's score to exp, saturating at the int32 limits instead of
  /// wrapping. Every addition to exp goes through here.
  static void AddExp(int32_t amount);
  /// Adds (or, when negative, takes) coins, saturating at the int32 limits.
  /// Every change of coins by an amount goes through here.
  static void AddCoins(int32_t amount);
  /// A career that has never cut a stickman nor finished a game: its first game waits for the
  /// first touch and says what to do. The counters in memory may not be loaded yet when a game
  /// starts from the command line; a finished game always leaves "exp" in the store.
  static bool FreshCareer();
  /// Whether the mission at that list index was completed.
  static bool MissionDone(int32_t index);
  /// Records the mission at that list index as completed; a negative index is ignored.
  static void MarkMissionDone(int32_t index);
  /// A career stored before missions were remembered one by one: the first count were done.
  static void MarkFirstMissionsDone(int32_t count);

  /// The saw stock: firstSaw followed by secondSaw as a decimal int32; 0 when
  /// that text is not such a number.
  static int32_t SawStock();
  /// Changes the saw stock by one (up or down) and writes it back as texts:
  /// the leading character into firstSaw when the text has two or more
  /// characters, else firstSaw empty; the rest into secondSaw. Does not save.
  static void StepSaw(bool up);

  static constexpr float kTargetMinX = 0.35f;  ///< of the screen width
  static constexpr float kTargetMaxX = 0.65f;
  static constexpr float kTargetY = 0.68f;     ///< of the screen height

  /// A fresh screen-derived target in world units: between 35 % and 65 % of
  /// the width at 68 % of the height, through the main camera.
  static Vec2 CalculateTargetPoint();
};

}  // namespace hm
