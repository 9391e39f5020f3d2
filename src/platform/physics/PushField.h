#pragma once
#include "platform/core/Component.h"
#include "platform/physics/Fresh.h"

namespace hm {

class PhysicsWorld;

/// Pushes dynamic bodies away from its object's position at every physics step.
/// A body is pushed when one of its solid colliders overlaps the circle; the
/// force on it is strength * (1 - d / radius)^falloff newtons through its
/// centre of mass, d being the distance from the field's centre to that centre
/// of mass (0 once d >= radius). A body at the very centre is pushed up.
class PushField final : public ComponentOf<PushField> {
 public:
  /// Metres; no effect unless > 0.
  float radius = 3;
  /// Newtons at the centre; negative pulls.
  float strength = 10;
  /// 0: the same force everywhere in the circle; 1: fading linearly to 0 at the rim.
  float falloff = 1;
  /// Bit per layer of the objects it pushes.
  int layerMask = ~0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  struct Runtime { PhysicsWorld* physics = nullptr; };
  Fresh<Runtime> rt_;
};

}  // namespace hm
