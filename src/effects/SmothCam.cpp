/*
 * Each frame measures how far the raised target point is from the view's lower-left corner and
 * moves the object smoothly by that gap.
 */
#include "effects/SmothCam.h"

#include <limits>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/SmoothDamp.h"

namespace hm {

void SmothCam::Update() {
  const Object* followed = target.Get();
  const Camera* main = Camera::Main(world());
  if (!followed || !main) return;
  const Vec3 p = followed->Position() + Vec3{0, kTargetRaise, 0};
  const float depth = main->WorldToViewportPoint(p).z;
  // Taken at the target's own depth, so the gap lies across the view and does not pull the camera
  // towards the target.
  const Vec3 corner = main->ViewportToWorldPoint(Vec3{0, 0, depth});
  const Vec3 here = object().Position();
  // For example, here.x 2, p.x 7 and corner.x 4 give a destination.x of 5.
  const Vec3 destination = here + (p - corner);
  const float dt = world().time.deltaTime;
  const float noLimit = std::numeric_limits<float>::infinity();
  Vec3 next;
  next.x = SmoothDamp(here.x, destination.x, velocity.x, dampTime, noLimit, dt);
  next.y = SmoothDamp(here.y, destination.y, velocity.y, dampTime, noLimit, dt);
  next.z = SmoothDamp(here.z, destination.z, velocity.z, dampTime, noLimit, dt);
  object().SetPosition(next);
}

}  // namespace hm
