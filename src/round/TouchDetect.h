#pragma once
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace hm {

class ScriptManager;

/// Added to every body part by its controller: scores hits and, on ghost
/// stickmen, makes the whole body lose its weight and drift up.
class TouchDetect final : public ComponentOf<TouchDetect> {
 public:
  static constexpr float kGhostDelay = 0.5f;      ///< s before the body loses its weight
  static constexpr int kGhostBrakeFrames = 50;
  static constexpr float kGhostBrake = 1.02f;     ///< velocity divisor per frame
  static constexpr float kGhostPause = 1.5f;      ///< s between braking and lifting
  static constexpr int kGhostLiftFrames = 70;
  static constexpr float kGhostLift = 18.0f;      ///< upward force per part per frame

  /// The controller of the part's parent; set at first activation.
  Handle<ScriptManager> sm;

  /// One point on Mode_1::score (none once the game is over), the part's mission counts, and the ghost float for ghosts.
  void Damage();

  void Start() override;

 private:
  Routine BehaiorGhost();
};

}  // namespace hm
