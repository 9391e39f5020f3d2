#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hm {

/// The wave warning: pops up, wobbles and fades out by itself each time it is shown.
class TxtWarningWave final : public ComponentOf<TxtWarningWave> {
 public:
  static constexpr Color kColour{0.148f, 0.875f, 0.898f, 1};

  void OnEnable() override;

 private:
  Routine Animate();
  void SetScale(float s);
  void SetAlpha(float a);
};

}  // namespace hm
