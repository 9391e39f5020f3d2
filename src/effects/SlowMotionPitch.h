#pragma once

namespace hm {

/// The rule every pitched sound follows: while time runs slow (a cut's slow motion, the saw)
/// it plays lower, so the slow motion is heard as well as seen.
struct SlowMotionPitch {
  /// Time at this scale of full speed or slower counts as slow motion.
  static constexpr float kSlowBelow = 0.95f;

  /// normalPitch at a time scale above kSlowBelow, slowPitch at it or below.
  static constexpr float For(float timeScale, float normalPitch, float slowPitch) {
    return timeScale > kSlowBelow ? normalPitch : slowPitch;
  }
};

}  // namespace hm
