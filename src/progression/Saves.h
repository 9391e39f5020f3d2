#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace hm {

/// Moves the career (Game), the mission counters (MissionCounters) and the
/// saw-button flag (SawButton::hideSaw) to and from the preference store, Prefs(). Holds no state.
/// Every Load leaves its field unchanged when its key is absent; every Save
/// ends with a durable commit of the store (Prefs().Save()) before returning,
/// or, inside a SaveMoment, with the moment's one commit.
class Saves {
 public:
  /// A stored mission counter: its key and the MissionCounters counter it holds.
  struct Stat {
    const char* key;
    int32_t* counter;
  };

  /// "coins" (integer) into Game::coins.
  static void LoadCoins();
  /// Game::coins under "coins"; flushes.
  static void SaveCoins();
  /// "exp" (integer) into Game::exp.
  static void LoadExp();
  /// Game::exp under "exp"; flushes.
  static void SaveExp();
  /// "lvl" (integer) into Game::lvl.
  static void LoadLvl();
  /// Game::lvl under "lvl"; flushes.
  static void SaveLvl();
  /// The owned-flags list "blades" into Game::blades, then "usedBlade";
  /// nothing at all when "blades" is absent or empty. Entries past the array
  /// are ignored; a selection outside the array or not owned becomes blade 0.
  static void LoadBlades();
  /// Game::blades as "True;False;..." under "blades" and Game::usedBlade
  /// under "usedBlade"; flushes once.
  static void SaveBlades();
  /// As LoadBlades, with "boards", Game::boards and "usedBoard".
  static void LoadBoards();
  /// As SaveBlades, with "boards" and "usedBoard".
  static void SaveBoards();
  /// "countMis" into Game::countCompleteMissions.
  static void LoadCompleteMissions();
  /// Game::countCompleteMissions under "countMis"; flushes.
  static void SaveCompleteMissions();
  /// "missionsDone" (an owned-flags list, one entry per mission of the list) into
  /// Game::missionsDone. False, and nothing read, when the key is absent: a career stored
  /// before the missions were remembered one by one.
  static bool LoadMissionsDone();
  /// Game::missionsDone as "True;False;..." under "missionsDone"; flushes.
  static void SaveMissionsDone();
  /// "firstSaw" (empty when absent) and "secondSaw" into Game::firstSaw and
  /// Game::secondSaw; neither is read when "secondSaw" is absent.
  static void LoadSaw();
  /// Game::firstSaw under "firstSaw" and Game::secondSaw under "secondSaw";
  /// flushes once.
  static void SaveSaw();
  /// "hideSaw" (a boolean text) into SawButton::hideSaw; left unchanged when
  /// absent or not a boolean text.
  static void LoadUseSaw();
  /// SawButton::hideSaw ("True"/"False") under "hideSaw"; flushes.
  static void SaveUseSaw();
  /// "videoSaw" (a boolean text) into SawButton::videoSawEarned; left unchanged when absent
  /// or not a boolean text.
  static void LoadVideoSaw();
  /// SawButton::videoSawEarned ("True"/"False") under "videoSaw"; flushes.
  static void SaveVideoSaw();
  /// "colorBlood" into Game::colorBlood; a value other than 0 or 1 becomes 0.
  static void LoadColorBlood();
  /// Game::colorBlood under "colorBlood"; flushes.
  static void SaveColorBlood();
  /// "tipsShown" (an owned-flags list) into Game::tipsShown.
  static void LoadTips();
  /// Game::tipsShown as "True;False;..." under "tipsShown"; flushes.
  static void SaveTips();
  /// "bestScore" into Game::bestScore.
  static void LoadBestScore();
  /// Game::bestScore under "bestScore"; flushes.
  static void SaveBestScore();
  /// The integer under key into value, when the key exists.
  static void LoadStat(const std::string& key, int32_t& value);
  /// value under key; flushes.
  static void SaveStat(const std::string& key, const int32_t& value);

  // --- the moments at which the game loads and saves, in their order

  /// Main menu start: coins, blades, boards, exp, lvl, completed missions,
  /// then every stored mission counter (MenuStats()).
  static void LoadForMenu();
  /// Play-scene HUD start: coins, blades, boards, saw, hideSaw, blood colour, best score, tips.
  static void LoadForHud();
  /// Blade shop creation: blades, exp, coins.
  static void LoadForBladeShop();
  /// Board shop creation: boards, coins, exp.
  static void LoadForBoardShop();
  /// Process start, before any scene: every key above and every stored
  /// counter, so that no later save writes a value that was never loaded
  /// (the play scene alone loads no counters, yet its game over saves them).
  static void LoadCareer();

  /// The HUD's SaveStats: the ten GameOverStats() counters, each written and
  /// flushed on its own ("countSawUse" is not among them).
  static void SaveGameOverStats();
  /// End of a game, after the game-over delay: coins, exp, lvl, the best score, the
  /// earned video saw, then SaveGameOverStats(), in one SaveMoment.
  static void SaveGameOver();
  /// A blade bought: coins, then blades, in one SaveMoment.
  static void SaveBladePurchase();
  /// A board bought: coins, then boards, in one SaveMoment.
  static void SaveBoardPurchase();
  /// A mission paid: completed missions (their count and which they are), coins
  /// and, when given, the mission's own counter under its key, in one SaveMoment.
  static void SaveMissionReward(const char* counterKey = nullptr, const int32_t* counter = nullptr);
  /// A saw used while a saw mission is live: MissionCounters::countSawUse under
  /// "countSawUse"; flushes. (The caller raises the counter first.)
  static void SaveSawUse();

  /// The eleven stored counters in the menu's load order.
  static const std::array<Stat, 11>& MenuStats();
  /// The ten counters of the end-of-game save, in its order.
  static const std::array<Stat, 10>& GameOverStats();

  /// The owned-flags text: each flag as "True" or "False" followed by ";".
  static std::string FlagsText(const bool* flags, size_t count);
  /// Applies a stored owned-flags list to flags from index 0 upward; empty
  /// pieces are dropped, pieces past count are ignored, and a piece that is
  /// not a boolean text leaves its flag unchanged. Returns the entries read.
  static size_t ApplyFlagsText(const std::string& text, bool* flags, size_t count);
  /// "True" or "False" in any letter case, white space around ignored;
  /// false when text is neither (out untouched).
  static bool ParseBool(const std::string& text, bool& out);
  /// "True" or "False".
  static const char* BoolText(bool value);
};

}  // namespace hm
