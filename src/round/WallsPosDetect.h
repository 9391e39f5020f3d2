#pragma once
#include "platform/core/Component.h"

namespace hm {

/// Puts a side wall of the play field just outside the left or right edge of
/// the screen, whatever its shape, once, when the scene starts; then removes
/// itself and the wall stays there.
class WallsPosDetect final : public ComponentOf<WallsPosDetect> {
 public:
  static constexpr float kOutside = 0.01f;  ///< units beyond the visible edge
  static constexpr float kHeight = 3;

  bool left = false;  ///< the left wall; else the right one

  void Start() override;
};

}  // namespace hm
