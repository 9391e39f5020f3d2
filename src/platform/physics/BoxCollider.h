#pragma once
#include "platform/physics/Collider.h"

namespace hm {

/// An axis-aligned box in its object's local space.
class BoxCollider final : public ComponentOf<BoxCollider, Collider> {
 public:
  /// Width and height in local units; world extents multiply by |scale|. Each > 0.
  Vec2 size{1, 1};

 protected:
  Vec2 ShapeParams() const override { return size; }
  b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& def, Vec2 scale) const override;
};

}  // namespace hm
