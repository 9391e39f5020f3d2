/*
 * Checks and stores a radius, then turns it into a Box2D circle fixture when PhysicsWorld asks for
 * one with the object's world scale.
 */
#include "platform/physics/CircleCollider.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/physics/PhysicsBody.h"

namespace hm {

void CircleCollider::SetRadius(float radius) {
  if (!(radius > 0 && std::isfinite(radius))) {
    RefuseSetting(object(), "radius", radius, "must be > 0");
    return;
  }
  radius_ = radius;
  MarkChanged();
}

b2Fixture* CircleCollider::CreateFixture(b2Body& body, b2FixtureDef& def, Vec2 scale) const {
  // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 at scale (2, -3) gives
  // 1.5.
  float r = radius_ * std::max(std::fabs(scale.x), std::fabs(scale.y));
  if (!(r >= b2_linearSlop / 2) || !std::isfinite(r)) {
    Warn("physics: circle collider on \"%s\" is too small (radius %g m); no shape",
         object().name.c_str(), r);
    return nullptr;
  }
  b2CircleShape shape;
  shape.m_radius = r;
  const Vec2 offset = Offset();
  shape.m_p = {offset.x * scale.x, offset.y * scale.y};
  // Box2D clones the shape inside CreateFixture, so a local is enough.
  def.shape = &shape;
  return body.CreateFixture(&def);
}

}  // namespace hm
