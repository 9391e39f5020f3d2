#pragma once
#include "platform/core/Component.h"

namespace hm {

/// Placed at a cut: its push field shoves the nearby parts apart for two frames,
/// then the object lingers a little and goes.
class Pusher final : public ComponentOf<Pusher> {
 public:
  /// Frames during which the push field acts.
  static constexpr int kPushFrames = 2;
  /// Scaled seconds the object stays after its field is removed.
  static constexpr float kLinger = 3.0f;

  void Start() override;

 private:
  Routine Push();
};

}  // namespace hm
