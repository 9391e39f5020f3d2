#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

namespace hm {

/// The lesson that opens the first game of a fresh career: one stickman at a time, each
/// launched once the last one is cut or gone, none of them costing a life, until the player
/// has cut kLessonCuts of them or kLessonSeconds have passed. Meanwhile the spawners wait;
/// when it ends they start the round with their own delays and rhythm. After the first cut a
/// hint in a notice lane comes with each launch. Leaving the game ends it with nothing lost. A
/// touch before the first launch skips it, so a script that taps at its first frame plays the
/// round as it always did.
class FirstRound final : public ComponentOf<FirstRound> {
 public:
  /// Stickmen the player cuts to finish the lesson.
  static constexpr int32_t kLessonCuts = 5;
  /// Scaled seconds after which the lesson ends with the next cut or loss, cut five or not.
  static constexpr float kLessonSeconds = 30;
  /// Scaled seconds from the game's start to the first launch, and from a cut or a loss to the
  /// next launch: long enough to see what the cut did.
  static constexpr float kFirstLaunch = 1;
  static constexpr float kNextLaunch = 0.8f;
  /// The notice lane the hints ask for (the one "Swipe to slice!" leaves at the first cut).
  static constexpr int kHintLane = 1;

  /// Where the lesson launches from, in turn; the round's own spawners, so stickmen fly as the
  /// round's do.
  std::vector<Handle<Object>> launchPoints;
  Handle<Object> stickman;       ///< the ordinary stickman
  Handle<Object> stickmanGhost;  ///< the ghost, launched with the hint at ghostHint
  /// World height below which a stickman in the lesson counts as gone (it fell past the lose zone).
  float goneBelow = -12;
  /// The hints shown one per launch after the first cut, in turn (English; shown translated).
  std::vector<std::string> hints;
  int ghostHint = -1;  ///< the index in hints whose launch is a ghost, or -1
  Handle<Text> hint;   ///< the label the hints show on

  /// True while this game's lesson runs: the spawners wait and the lose zone takes no life.
  static bool running;

  bool Shown() const { return shown; }
  bool Skipped() const { return skipped; }
  int32_t Cuts() const { return cuts; }
  int32_t Launched() const { return launched; }
  float Seconds() const { return seconds; }
  /// The hint on show, in English; empty when none.
  const std::string& Hint() const { return shownHint; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Routine Lesson();
  /// Launches the next stickman with its hint; the stickman's root.
  Object* Launch();
  bool Gone(const Handle<Object>& man) const;
  void ShowHint(const std::string& english);
  void HideHint();
  void End();

  bool shown = false;
  bool skipped = false;
  int32_t cuts = 0;
  int32_t launched = 0;
  float seconds = 0;
  std::string shownHint;
};

}  // namespace hm
