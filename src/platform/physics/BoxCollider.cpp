/*
 * Checks and stores a box size, then turns it into a Box2D polygon fixture when PhysicsWorld asks
 * for one with the object's world scale.
 */
#include "platform/physics/BoxCollider.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace hm {

void BoxCollider::SetSize(Vec2 size) {
  if (!(size.x > 0 && size.y > 0 && std::isfinite(size.x) && std::isfinite(size.y))) {
    Warn("physics: box size %g x %g on \"%s\" refused (each must be > 0)", size.x, size.y,
         object().name.c_str());
    return;
  }
  size_ = size;
  MarkChanged();
}

b2Fixture* BoxCollider::CreateFixture(b2Body& body, b2FixtureDef& def, Vec2 scale) const {
  // Half extents, as SetAsBox wants them. fabs makes a mirrored object work: width 1 at scale -2
  // gives 1, not -1.
  float hx = std::fabs(size_.x * scale.x) / 2, hy = std::fabs(size_.y * scale.y) / 2;
  // Box2D cannot hold a box thinner than its welding tolerance.
  if (!(hx >= b2_linearSlop / 2 && hy >= b2_linearSlop / 2) || !std::isfinite(hx * hy)) {
    Warn("physics: box collider on \"%s\" is too small (%g x %g m); no shape",
         object().name.c_str(), 2 * hx, 2 * hy);
    return nullptr;
  }
  b2PolygonShape shape;
  const Vec2 offset = Offset();
  // The offset keeps the sign of the scale, so mirroring moves the box across.
  shape.SetAsBox(hx, hy, {offset.x * scale.x, offset.y * scale.y}, 0);
  def.shape = &shape;
  return body.CreateFixture(&def);
}

}  // namespace hm
