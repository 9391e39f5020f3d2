#include "platform/physics/BoxCollider.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>

#include "platform/core/Object.h"
#include "platform/core/Log.h"

namespace hm {

b2Fixture* BoxCollider::CreateFixture(b2Body& body, b2FixtureDef& def, Vec2 scale) const {
  float hx = std::fabs(size.x * scale.x) / 2, hy = std::fabs(size.y * scale.y) / 2;
  // Box2D cannot hold a box thinner than its welding tolerance.
  if (!(hx >= b2_linearSlop / 2 && hy >= b2_linearSlop / 2) || !std::isfinite(hx * hy)) {
    Warn("physics: box collider on \"%s\" is too small (%g x %g m); no shape",
         object().name.c_str(), 2 * hx, 2 * hy);
    return nullptr;
  }
  b2PolygonShape shape;
  shape.SetAsBox(hx, hy, {offset.x * scale.x, offset.y * scale.y}, 0);
  def.shape = &shape;
  return body.CreateFixture(&def);
}

}  // namespace hm
