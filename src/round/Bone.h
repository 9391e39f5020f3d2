#pragma once
#include "platform/core/Component.h"

namespace hm {

/// A bone picture that, a little after it appears, fades by two thirds and stays so.
class Bone final : public ComponentOf<Bone> {
 public:
  static constexpr float kHold = 1.8f;    ///< s at full colour
  static constexpr int kFadeFrames = 100;
  static constexpr float kFadeStep = 1.0f / 150;  ///< alpha lost per frame

  void Start() override;

 private:
  Routine Fade();
};

}  // namespace hm
