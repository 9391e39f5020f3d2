#pragma once
#include "platform/core/Math.h"

namespace hm {

class Collider;
class Object;
class RigidBody;

/// What one side of a new solid contact is told about the other side.
struct Collision {
  Collider* collider = nullptr;   ///< the other side's collider
  Object* object = nullptr;       ///< the other side's object
  RigidBody* rigidBody = nullptr; ///< the other side's body component; null for a plain static collider
  Vec2 points[2];                 ///< world contact points in metres; only the first pointCount are set
  int pointCount = 0;
  Vec2 normal;                    ///< unit, pointing from this side towards the other
  Vec2 relativeVelocity;          ///< other side's velocity minus this side's at the first point, m/s, as they met
};

}  // namespace hm
