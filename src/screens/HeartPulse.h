#pragma once
#include "platform/core/Component.h"

namespace hm {

/// The last heart beats while it is the last one: its widget swells and shrinks about its
/// centre, and rests at scale 1 otherwise. Real seconds, like every warning of a loss.
class HeartPulse final : public ComponentOf<HeartPulse> {
 public:
  float beatsPerSecond = 1.6f;
  float swell = 0.2f;  ///< the largest extra scale

  void Update() override;
  bool Beating() const { return beating; }

 private:
  float phase = 0;
  bool beating = false;
};

}  // namespace hm
