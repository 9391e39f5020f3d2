#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

class b2Body;

namespace hm {

class Collider;
class Object;
class RigidBody;

/// One log line for a setting of `object`'s body or collider that was refused: the setting,
/// the value given and the rule it broke. The setting keeps its last value.
void RefuseSetting(const Object& object, const char* setting, float value, const char* rule);

/// The one Box2D body of an object that has a RigidBody or colliders, with what
/// the physics world last saw of the object (to notice changes made by code).
struct PhysicsBody {
  Object* object = nullptr;
  b2Body* body = nullptr;             ///< null only while its object is being removed
  RigidBody* rigidBody = nullptr;     ///< null: a static body that only carries colliders
  bool rigidActive = false;           ///< the RigidBody is enabled on an active object
  bool wasAwake = false;              ///< awake at the last write-back, so its final pose is written once more
  std::vector<Collider*> colliders;   ///< those with a fixture on this body, attach order
  Object* parent = nullptr;           ///< the object's parent when last seen
  int depth = 0;                      ///< parents above the object, for parent-first write-back
  Vec2 position;                      ///< world pose last pushed to or read from Box2D
  float rotation = 0;                 ///< degrees
  Vec2 scale{1, 1};                   ///< world scale the fixtures were built for
  int layer = 0;                      ///< object layer the fixtures were filtered with
  /// Object::TransformClock() when its pose was last matched to the object's: a body whose
  /// object and parents were all stamped before then cannot have been moved by anyone else.
  std::uint64_t syncedAt = 0;
  bool synced = false;                ///< the pose has been matched once
  /// A setting of the RigidBody or a collider changed, or the scale did: the next sync reads them.
  bool settingsChanged = false;
};

}  // namespace hm
