#include "platform/physics/CircleCollider.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Object.h"
#include "platform/core/Log.h"

namespace hm {

b2Fixture* CircleCollider::CreateFixture(b2Body& body, b2FixtureDef& def, Vec2 scale) const {
  float r = radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
  if (!(r >= b2_linearSlop / 2) || !std::isfinite(r)) {
    Warn("physics: circle collider on \"%s\" is too small (radius %g m); no shape",
         object().name.c_str(), r);
    return nullptr;
  }
  b2CircleShape shape;
  shape.m_radius = r;
  shape.m_p = {offset.x * scale.x, offset.y * scale.y};
  def.shape = &shape;
  return body.CreateFixture(&def);
}

}  // namespace hm
