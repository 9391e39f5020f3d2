#pragma once
#include "platform/physics/Collider.h"

namespace hm {

/// A circle; its world radius is radius times the larger of |scale.x| and |scale.y|.
class CircleCollider final : public ComponentOf<CircleCollider, Collider> {
 public:
  /// Local units; > 0.
  float radius = 0.5f;

 protected:
  Vec2 ShapeParams() const override { return {radius, 0}; }
  b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& def, Vec2 scale) const override;
};

}  // namespace hm
