#pragma once
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hm {

/// Moves its object smoothly so that the point half a unit above the target comes to the lower-left
/// corner of the main camera's view (on the main camera itself: the view follows the target).
class SmothCam final : public ComponentOf<SmothCam> {
 public:
  /// Seconds the smoothing takes.
  float dampTime = 0.5f;
  /// The smoothing's velocity, carried from frame to frame.
  Vec3 velocity;
  /// What is followed; nothing happens while it is empty.
  Handle<Object> target;

  /// How far above the target the followed point is, world units.
  static constexpr float kTargetRaise = 0.5f;

  void Update() override;
};

}  // namespace hm
