#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace hm {

/// Camera moves of the effects. Its one routine, CameraMove, is started by whoever asks for it,
/// on its own component; the component itself does nothing.
class EffectsCam final : public ComponentOf<EffectsCam> {
 public:
  /// The view CameraMove puts the main camera back to. A scene whose own resting view differs
  /// sets it when it is built; a reset brings back these start values.
  static Vec3 restPosition;   ///< (0, 1.8, -10)
  static float restSize;      ///< 8
  /// Scaled seconds the move holds between its two frame counts.
  static constexpr float kHoldSeconds = 0.7f;

  /// Waits `frame` frames, 0.7 s and half as many frames again, then sets the main camera to the
  /// rest view. targetPos is not used: the camera never moves toward it.
  static Routine CameraMove(Vec3 targetPos, float frame);
};

}  // namespace hm
