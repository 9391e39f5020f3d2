#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"

namespace hm {

class Collider;

/// Queries on the current world's physics (see PhysicsWorld); empty without a current world.
class Physics {
 public:
  static std::vector<RaycastHit> RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask = ~0);
  /// The nearest hit of RaycastAll, if any.
  static bool Raycast(Vec2 origin, Vec2 direction, float distance, RaycastHit& hit, int layerMask = ~0);
  static Collider* OverlapPoint(Vec2 point, int layerMask = ~0);
  static std::vector<Collider*> OverlapCircleAll(Vec2 centre, float radius, int layerMask = ~0);
};

}  // namespace hm
