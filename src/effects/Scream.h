#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hm {

class AudioSource;

/// A pooled scream: rides with a big head for a while, then parks out of sight.
class Scream final : public ComponentOf<Scream> {
 public:
  /// Scaled seconds a scream stays busy after SetClip.
  static constexpr float kBusyTime = 1.8f;
  /// Pitch while the game runs at normal speed, and in slow motion (SlowMotionPitch).
  static constexpr float kNormalPitch = 1.18f;
  static constexpr float kSlowPitch = 0.58f;
  /// Where an idle scream waits, far above the play field.
  static constexpr Vec3 kParkPosition{0, 88, 0};

  /// The pool, in registration order; emptied when a scene has finished loading.
  /// Entries whose source has been destroyed test as none and are passed over.
  static std::vector<Handle<Scream>> screams;

  /// The scream clips, indexed like the stickman's face sprites.
  std::vector<std::shared_ptr<const AudioClip>> screamClips;
  /// The source on this object, taken at the first activation.
  Handle<AudioSource> audio;
  /// True from SetClip until kBusyTime later.
  bool use = false;

  /// Plays clip i attached to parent (the head) and turns busy for kBusyTime.
  /// An index outside screamClips, a missing or destroyed parent, or a destroyed
  /// scream logs one line and changes nothing.
  void SetClip(int32_t i, Object* parent);

  void Start() override;
  void FixedUpdate() override;
  void OnSceneLoaded(int sceneIndex) override;

 private:
  Routine SetUse();
};

}  // namespace hm
