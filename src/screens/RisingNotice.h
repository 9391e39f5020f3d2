#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hm {

/// A HUD notice that drifts up, fades out and removes itself (the coin board's "+5").
class RisingNotice final : public ComponentOf<RisingNotice> {
 public:
  float lifetime = 1.8f;  ///< scaled seconds until it is gone
  float rise = 110;       ///< canvas units per second
  float fadeFrom = 0.55f; ///< part of the lifetime after which it starts fading

  void Start() override;
  void Update() override;

 private:
  float age = 0;
  Vec2 start;
};

}  // namespace hm
