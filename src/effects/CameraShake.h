#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hm {

/// A light shake of the camera it sits on (a life lost). It moves the camera about the place
/// it had when the shake began and puts it back there exactly; a camera move made meanwhile
/// by anything else (the saw's zoom, its return to the rest view) wins, and the shake stops
/// where it is without touching the camera again. Real seconds, so slow motion does not
/// stretch it.
class CameraShake final : public ComponentOf<CameraShake> {
 public:
  float seconds = 0.28f;   ///< how long one shake lasts
  float amplitude = 0.14f; ///< world units at the start; it dies away to 0

  /// Starts a shake, or starts the running one over about the same place.
  void Play();
  bool Playing() const { return left > 0; }

  void Update() override;
  void OnDisable() override;

 private:
  void Settle();

  float left = 0;
  Vec3 rest;       ///< where the camera goes back to
  Vec3 lastSet;    ///< where the shake last put it
};

}  // namespace hm
