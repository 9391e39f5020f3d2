#pragma once
#include "platform/physics/Collider.h"

namespace hm {

/// An axis-aligned box in its object's local space.
class BoxCollider final : public ComponentOf<BoxCollider, Collider> {
 public:
  /// Width and height in local units; world extents multiply by |scale|. Each must be > 0 and finite.
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size);

 protected:
  Vec2 ShapeParams() const override { return size_; }
  b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& def, Vec2 scale) const override;

 private:
  Vec2 size_{1, 1};
};

}  // namespace hm
