#pragma once
#include "platform/core/Component.h"

namespace hm {

/// The smear of blood a cut leaves along the swipe: it fades out and goes, so
/// that a long game does not pile up smears.
class BloodSlice final : public ComponentOf<BloodSlice> {
 public:
  /// Scaled seconds at full colour.
  float holdSeconds = 0.25f;
  /// Scaled seconds of fading after the hold; the object is destroyed at its end.
  float fadeSeconds = 0.35f;

  void Start() override;

 private:
  Routine Fade();
};

}  // namespace hm
