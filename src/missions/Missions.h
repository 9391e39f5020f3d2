#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "progression/MissionCounters.h"

namespace hm {

/// Base of every mission kind: a component on a mission card (child 0 holds the reward label,
/// child 1 the description label, child 2 the progress label). Cards wait in the menu's grid, travel with the player into
/// the game, test their counter there every physics step and pay once. Also names the career's
/// mission counters (MissionCounters).
class Missions : public Component {
 public:
  // The career's counters, stored in progression/ and named here as the missions know them.
  static inline int32_t& countAnnihilation = MissionCounters::countAnnihilation;
  static inline int32_t& countAllAnnihilation = MissionCounters::countAllAnnihilation;
  static inline int32_t& countSaveLive = MissionCounters::countSaveLive;
  static inline int32_t& countSaveLifeGhost = MissionCounters::countSaveLifeGhost;
  static inline int32_t& countSliceHead = MissionCounters::countSliceHead;
  static inline int32_t& countSliceHeadOfBlade_1 = MissionCounters::countSliceHeadOfBlade_1;
  static inline int32_t& countSliceHeadOfBlade_3 = MissionCounters::countSliceHeadOfBlade_3;
  static inline int32_t& countSliceArm = MissionCounters::countSliceArm;
  static inline int32_t& countBlueSlice = MissionCounters::countBlueSlice;
  static inline int32_t& countOutlastWave = MissionCounters::countOutlastWave;
  static inline int32_t& countMode_1 = MissionCounters::countMode_1;
  static inline int32_t& countSawUse = MissionCounters::countSawUse;

  using Counter = MissionCounters::Counter;
  /// Every counter with its name, for resets and reports.
  static const std::array<Counter, 12>& Counters() { return MissionCounters::All(); }

  /// Scaled seconds a completed card stays on the HUD.
  static constexpr float kShowOnHud = 1.8f;

  int32_t reward = 0;       ///< coins paid on completion
  std::string description;  ///< the goal as the player reads it
  bool helper = false;      ///< judged complete; never judged again
  Vec2 sizeDelta;           ///< the card's size in the menu's grid, canvas units
  Vec3 position;            ///< the card's centre in the menu's grid, canvas units
  int32_t listIndex = -1;   ///< its template's place in the full mission list; set by the grid

  /// Opens the gate of the kind's counter (OpensGate) for as long as this mission is live.
  void Awake() override;
  /// Fills the reward and description labels.
  void Start() override;
  /// Back in the menu: re-attaches to the live grid one frame later.
  void OnSceneLoaded(int sceneIndex) override;
  /// The progress label follows the count, on the grid and on the HUD.
  void Update() override;

  /// Keeps the card through scene loads; it must be a root object by then.
  void DontDestr();
  /// The card takes the size and centre it had in the menu's grid, under its present canvas.
  void SetDeltaSize();
  /// The routine that pays the reward; kinds with their own bookkeeping override it.
  virtual Routine TakeReward();

  /// The kind's class name, for the state account.
  virtual const char* KindName() const = 0;
  /// The requirement set on the template.
  virtual int32_t Requirement() const = 0;
  virtual void SetRequirement(int32_t value) = 0;
  /// How far the goal is, in the units of the requirement; -1 for a goal that is one event
  /// (a level reached), which shows no count. A requirement of 1 shows none either.
  virtual int32_t Progress() const { return -1; }
  /// "2/3": the progress, at most the requirement, over it; empty when none is shown. From its
  /// completion until it goes the card shows its goal reached ("3/3 \u2714", or the tick alone
  /// for a goal without a count), whatever the reward has done to the counter meanwhile.
  std::string ProgressText() const;
  /// The tick of a goal reached.
  static constexpr const char* kReachedMark = "\u2714";

 protected:
  using Gate = MissionCounters::Gate;
  /// The gate of the counter that the gameplay raises only while a mission of this kind is
  /// live; none for a kind whose condition reads what is counted anyway.
  virtual std::optional<Gate> OpensGate() const { return std::nullopt; }
  /// True in the play scene, where the kinds of one game count this game's events.
  bool InPlay() const;
  /// The per-physics-step completion step: in "Mode 1", with the condition met and not yet
  /// judged, the card moves onto the HUD and its reward starts.
  void TestCompletion(bool condition);
  /// Shown at its menu place and paid; the completed missions, the coins and, when given,
  /// counter (under its stored name) saved in one moment; gone 1.8 s later. With resetAfter,
  /// counter goes back to 0 once its value is stored.
  Routine Reward(int32_t* counter = nullptr, bool resetAfter = false);
  /// The reward of a kind whose count starts again with each completion: counter back to 0
  /// and stored so at once, so a player who leaves before the game ends keeps no spent count.
  Routine ResetAndReward(int32_t& counter);
  /// The reward of a kind whose count starts again in play but stays stored as it was until the
  /// end of the game writes it: the store keeps the completed count, the next goal counts from 0.
  Routine StoreThenReset(int32_t& counter);

 private:
  Routine ReAttach();

  std::string shownProgress;  ///< what the label shows, so it is written only on a change
};

}  // namespace hm
