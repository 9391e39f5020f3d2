#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hm {

/// Shakes its widget from side to side for a moment ("no": a buy the coins do not cover)
/// and puts it back exactly where it was.
class WidgetShake final : public ComponentOf<WidgetShake> {
 public:
  float seconds = 0.4f;  ///< how long one shake lasts, scaled time
  float amplitude = 18;  ///< canvas units at the start; it dies away to 0
  float swings = 4;      ///< full side-to-side swings in one shake

  /// Starts a shake, or starts the running one over from the widget's place at rest.
  void Play();
  bool Playing() const { return left > 0; }

  void Update() override;
  void OnDisable() override;

 private:
  void Settle();

  float left = 0;
  Vec2 rest;
};

}  // namespace hm
