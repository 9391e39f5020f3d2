#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hm {

/// The wave warning: pops up, wobbles and fades out by itself each time it is shown, in a free
/// notice lane of the HUD.
class TxtWarningWave final : public ComponentOf<TxtWarningWave> {
 public:
  static constexpr Color kColour{0.148f, 0.875f, 0.898f, 1};
  /// The top of its pop: the scene sizes the text to fit its place at this scale.
  static constexpr float kLargestScale = 1.3f;
  /// The notice lane it asks for first (the upper one).
  static constexpr int kLane = 0;

  void OnEnable() override;

 private:
  Routine Animate();
  void SetScale(float s);
  void SetAlpha(float a);
};

}  // namespace hm
