#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace hm {

class AudioSource;

/// A pooled cut sound: one of its clips at random, busy for a moment per play.
class SoundSlice final : public ComponentOf<SoundSlice> {
 public:
  /// Scaled seconds a source stays busy after a play starts.
  static constexpr float kBusyTime = 0.1f;
  /// Pitch at normal speed, and in slow motion (SlowMotionPitch).
  static constexpr float kNormalPitch = 1.0f;
  static constexpr float kSlowPitch = 0.38f;

  /// The pool, in registration order; emptied when a scene has finished loading.
  static std::vector<Handle<SoundSlice>> slices;

  /// The clips a play draws from.
  std::vector<std::shared_ptr<const AudioClip>> swings;
  /// The source on this object, taken at the first activation or at the first play.
  Handle<AudioSource> source;
  /// True for kBusyTime after a play starts.
  bool use = false;

  /// Plays a random clip and stays busy for kBusyTime. Start it on the caller's own
  /// component (the blade), which then owns it; use is true once the start returns.
  /// No source or no clips logs one line and leaves the source idle.
  Routine PlaySlice();

  void Start() override;
  void FixedUpdate() override;
  void OnSceneLoaded(int sceneIndex) override;

 private:
  void TakeSource();
};

}  // namespace hm
