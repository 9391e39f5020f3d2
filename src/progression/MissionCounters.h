#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace hm {

class Component;

/// The career's mission counters, which accumulate over games (all 0 at the start), and the one
/// table of their names that resets, reports and the store walk. The missions read them as
/// Missions::countSliceHead and so on; the gameplay raises the gated ones through Raise.
class MissionCounters {
 public:
  static int32_t countAnnihilation;  ///< kills in the current game; never stored
  static int32_t countAllAnnihilation;
  static int32_t countSaveLive;
  static int32_t countSaveLifeGhost;
  static int32_t countSliceHead;
  static int32_t countSliceHeadOfBlade_1;
  static int32_t countSliceHeadOfBlade_3;
  static int32_t countSliceArm;
  static int32_t countBlueSlice;
  static int32_t countOutlastWave;
  static int32_t countMode_1;
  static int32_t countSawUse;

  /// When a counter reaches the store.
  enum class Kept {
    Never,     ///< lives for one game only
    GameOver,  ///< written with the end-of-game save
    EachUse,   ///< written at each raise, so a game left early keeps it
  };

  struct Counter {
    const char* name;  ///< also its key in the store
    int32_t* value;
    Kept kept;
  };

  /// Every counter with its name; the stored ones in the menu's load order.
  static const std::array<Counter, 12>& All();
  /// The name of the counter stored at value, or null when value is none of them.
  static const char* NameOf(const int32_t* value);

  /// Most counters count only while a mission of their kind is live, each behind its gate: the
  /// three head missions share one, the blade counters of a head cut go with it.
  enum class Gate { SaveLive, SaveLifeGhost, SliceHead, SliceArm, BlueSlice, OutlastWave, SawUse };
  static constexpr size_t kGates = 7;
  /// Keeps `gate` open for as long as `mission` is live: not destroyed, and active in its scene.
  /// A mission kind opens the gate of its counter as it wakes.
  static void Open(Gate gate, Component& mission);
  /// True while a mission that opened `gate` is live.
  static bool IsOpen(Gate gate);
  /// The gameplay's way to count: raises `counter` by one when `gate` is open; true when it did.
  static bool Raise(Gate gate, int32_t& counter);
};

}  // namespace hm
