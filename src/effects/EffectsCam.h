#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace hm {

/// Camera moves of the effects. Its one routine, CameraMove, is started by whoever asks for it,
/// on its own component; the component itself does nothing.
class EffectsCam final : public ComponentOf<EffectsCam> {
 public:
  /// The play camera at rest, on every screen shape: where the play scene puts it, the view its
  /// field is laid out for, where the saw's zooms end and what CameraMove puts back.
  static constexpr Vec3 kRestPosition{0, 1.8f, -10};
  static constexpr float kRestSize = 8;  ///< orthographic size: the view is 16 high
  /// Scaled seconds the move holds between its two frame counts.
  static constexpr float kHoldSeconds = 0.7f;

  /// Waits `frame` frames, 0.7 s and half as many frames again, then sets the main camera to the
  /// rest view. targetPos is not used: the camera never moves toward it.
  static Routine CameraMove(Vec3 targetPos, float frame);
};

}  // namespace hm
