#pragma once
#include <array>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hm {

class Camera;

/// Lets the player drag the camera on its object with one finger and pinch-zoom it with two,
/// keeping the point between the fingers under the fingers. Without touches it only keeps its
/// stored positions empty.
class TouchCamera final : public ComponentOf<TouchCamera> {
 public:
  /// Screen pixels of the previous frame: entry 0 the first finger, entry 1 the second; empty
  /// when that finger was not down. Idle: both empty; dragging: 0 set; pinching: both set.
  std::array<std::optional<Vec2>, 2> oldTouchPositions;
  /// First finger minus second finger at the previous pinch frame, pixels.
  Vec2 oldTouchVector;
  /// Length of oldTouchVector.
  float oldTouchDistance = 0;
  /// The single finger's position in the current drag frame, pixels.
  Vec2 newTouchPosition;
  /// The camera's pixel width and height, taken at the first activation.
  Vec2 screen;

  void Start() override;
  void Update() override;

 private:
  void Drag(Camera& camera, Vec2 touch);
  void Pinch(Camera& camera, Vec2 new0, Vec2 new1);
  /// A vector along the camera's own axes, turned into world axes (z 0).
  Vec3 ToWorldAxes(Vec2 local) const;
};

}  // namespace hm
