/*
 * Waits out a camera move, then restores the rest view if a main camera exists.
 */
#include "effects/EffectsCam.h"

#include <cstdint>

#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace hm {

Routine EffectsCam::CameraMove(Vec3 targetPos, float frame) {
  (void)targetPos;
  for (int32_t i = 0; static_cast<float>(i) < frame; ++i) co_await NextFrame{};
  co_await WaitSeconds(kHoldSeconds);
  // Fractions round up: a frame of 5 gives 5 waits, then 3.
  for (int32_t i = 0; static_cast<float>(i) < frame * 0.5f; ++i) co_await NextFrame{};
  if (Camera* main = Camera::Main()) {
    main->object().SetPosition(kRestPosition);
    main->orthographicSize = kRestSize;
  }
}

}  // namespace hm
