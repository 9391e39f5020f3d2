#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace hm {

class AudioSource;
class Blade;

/// The swing sound of the play scene: a whoosh at the blade whenever the pointer
/// moves fast enough while held, at most one per lock period.
class BladeSound final : public ComponentOf<BladeSound> {
 public:
  /// Scaled seconds after a swing starts during which no other swing starts.
  static constexpr float kLockTime = 0.188f;
  /// Screen width in pixels divided by this is the pointer speed a swing needs.
  static constexpr float kScreenWidthPerSpeed = 438.0f;
  /// Pitch at normal speed, and in slow motion (SlowMotionPitch).
  static constexpr float kNormalPitch = 1.0f;
  static constexpr float kSlowPitch = 0.38f;

  /// The clips a swing picks from at random; empty plays nothing.
  /// The defilement blade swaps in its own when it first becomes active.
  std::vector<std::shared_ptr<const AudioClip>> swings;

  /// True for kLockTime after a swing started.
  bool Playing() const { return playing; }
  /// The pointer speed ("Mouse X", "Mouse Y" length) above which a swing starts; 0 until set up.
  float NeedForceSlice() const { return needForceSlice; }

  void Start() override;
  void FixedUpdate() override;

 private:
  Routine SetUp();
  Routine SetPlaying();

  Handle<AudioSource> audio;
  bool playing = false;
  Handle<Blade> blade;
  float needForceSlice = 0;
};

}  // namespace hm
