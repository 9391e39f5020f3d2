#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hm {

/// Draws the blade as a swoosh: the markers of the current drag joined into the
/// LineRibbon on the same object, thick and opaque at the finger, thinning and
/// fading toward the tail. Put it on the blade object after the blade itself, so
/// that it sees this frame's marker.
class BladeSwoosh final : public ComponentOf<BladeSwoosh> {
 public:
  /// Scaled seconds of the drag the swoosh shows; markers older than this leave it.
  float swooshSeconds = 0.22f;
  /// World units across at the finger.
  float headWidth = 0.28f;
  /// World units across at the tail's end.
  float tailWidth = 0.02f;
  /// Colour at the finger; the tail fades it to transparent.
  Color color{1.0f, 1.0f, 1.0f, 0.95f};

  /// The points given to the ribbon this frame, oldest first.
  const std::vector<Vec2>& Points() const { return points_; }

  void Update() override;

 private:
  struct Mark {
    Handle<Object> marker;
    double bornAt = 0;  ///< scaled time at which the swoosh first saw it
  };
  void Collect();
  void Feed();

  std::vector<Mark> marks_;
  std::vector<Vec2> points_;
  bool dragging_ = false;
};

}  // namespace hm
