#pragma once
#include "platform/physics/Collider.h"

namespace hm {

/// A circle; its world radius is radius times the larger of |scale.x| and |scale.y|.
class CircleCollider final : public ComponentOf<CircleCollider, Collider> {
 public:
  /// Local units; must be > 0 and finite.
  float Radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  Vec2 ShapeParams() const override { return {radius_, 0}; }
  b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& def, Vec2 scale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace hm
