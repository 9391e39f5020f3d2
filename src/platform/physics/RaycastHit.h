#pragma once
#include "platform/core/Math.h"

namespace hm {

class Collider;
class Object;

/// One collider crossed by a ray.
struct RaycastHit {
  Collider* collider = nullptr;
  Object* object = nullptr;
  Vec2 point;           ///< where the ray enters it (the origin when it starts inside), metres
  Vec2 normal;          ///< surface normal there; minus the ray direction when it starts inside
  float distance = 0;   ///< metres from the origin along the ray
  float fraction = 0;   ///< distance over the ray's length; 0 for a zero-length ray
};

}  // namespace hm
