/*
 * Forwards static physics queries to the PhysicsWorld of the current world, looked up afresh on
 * each call. Without a current world a line goes to stderr and the caller gets an empty list,
 * false or null.
 */
#include "platform/physics/Physics.h"

#include <cstdio>

#include "platform/physics/PhysicsWorld.h"

namespace hm {

namespace {
PhysicsWorld* Current() {
  World* w = World::CurrentOrNull();
  if (!w) {
    std::fprintf(stderr, "physics: query without a current world\n");
    return nullptr;
  }
  return &PhysicsWorld::Of(*w);
}
}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  PhysicsWorld* p = Current();
  return p ? p->RaycastAll(origin, direction, distance, layerMask) : std::vector<RaycastHit>{};
}

bool Physics::Raycast(Vec2 origin, Vec2 direction, float distance, RaycastHit& hit, int layerMask) {
  std::vector<RaycastHit> hits = RaycastAll(origin, direction, distance, layerMask);
  if (hits.empty()) return false;
  // The list comes back sorted by fraction, so its front is the nearest hit; on a miss `hit` keeps
  // what the caller had in it.
  hit = hits.front();
  return true;
}

Collider* Physics::OverlapPoint(Vec2 point, int layerMask) {
  PhysicsWorld* p = Current();
  return p ? p->OverlapPoint(point, layerMask) : nullptr;
}

std::vector<Collider*> Physics::OverlapCircleAll(Vec2 centre, float radius, int layerMask) {
  PhysicsWorld* p = Current();
  return p ? p->OverlapCircleAll(centre, radius, layerMask) : std::vector<Collider*>{};
}

}  // namespace hm
