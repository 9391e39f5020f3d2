#pragma once

namespace hm {

/// Time in normal play: full speed, a physics step of 0.02 s. The pause, the slow motion
/// of a cut and the blood-colour panel all come back to it.
struct PlayTime {
  static constexpr float kScale = 1.0f;
  static constexpr float kFixedStep = 0.02f;
};

}  // namespace hm
