#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hm {

/// A launch point of the play scene: after `delay` s it launches an ordinary
/// or a ghost stickman, waits a random whole number of seconds and repeats,
/// while a ramp every 8.8 s may add a blue stickman and shortens the waits.
class Spawner final : public ComponentOf<Spawner> {
 public:
  static constexpr float kRampPeriod = 8.8f;   ///< s between difficulty ramp passes
  static constexpr float kBlueLift = 1.8f;     ///< a blue stickman starts this far above the spawner
  static constexpr int kLimitFloor = 2;        ///< limitDelay never goes below this
  static constexpr int kQuickLimit = 7;        ///< from this limitDelay on, lowDelay is 1

  Handle<Object> stickman;             ///< the ordinary stickman template
  Handle<Object> stickmanPresageWave;  ///< the blue stickman template
  Handle<Object> stickmanGhost;        ///< the ghost stickman template
  int32_t delay = 1;        ///< whole s from the start of the game to the first launch
  int32_t limitDelay = 15;  ///< exclusive upper bound of the wait after a launch, s
  int32_t lowDelay = 1;     ///< inclusive lower bound of that wait, s
  int32_t degress = 0;      ///< rotation of the latest launch, degrees, a multiple of 20

  /// While true the spawn loop keeps its rhythm but launches nothing.
  static bool pause;
  /// True while no blue stickman is alive; the ramp adds one only then.
  static bool notBlueStickman;

  /// Deactivates the spawner's object; its routines end for good.
  void Disable();

  /// Waits for the lesson of a fresh career's first game (FirstRound), if any, then for delay.
  void Start() override;

 private:
  Routine Begin();
  Routine Spawn();
  Routine LimitManager();
};

}  // namespace hm
