#pragma once
#include <cstdint>

namespace hm {

/// Clock of one world. Scaled values follow the time scale; unscaled ones do not.
struct Time {
  double time = 0;            ///< scaled seconds since the world started
  double unscaledTime = 0;    ///< real seconds since the world started
  float deltaTime = 0;        ///< scaled seconds of this frame (the fixed step inside physics steps)
  float unscaledDeltaTime = 0;///< real seconds of this frame, capped at kMaxFrameTime
  float timeScale = 1;        ///< set only with World::SetTimeSettings
  float fixedDeltaTime = 0.02f;///< set only with World::SetTimeSettings
  int64_t frameCount = 0;     ///< frames started so far; the first frame is frame 0
  int64_t physicsStepCount = 0;
  uint64_t settingsVersion = 0;///< grows by one at every SetTimeSettings call
  bool inPhysicsStep = false;
  bool inFrame = false;        ///< true while RunFrame runs
  /// The frame a wait begun now counts from: between frames, the coming one has not started yet.
  int64_t WaitOrigin() const { return inFrame ? frameCount : frameCount - 1; }

  static constexpr float kMaxFrameTime = 1.0f / 3.0f;   ///< cap on a frame's real time and on the step accumulator's gain
  static constexpr int kMaxStepsPerFrame = 512;         ///< keeps a tiny fixed step from stalling a frame
};

}  // namespace hm
