#pragma once
#include "content/PlayField.h"
#include "platform/core/World.h"
#include "round/Mode_1.h"

namespace hm::test {

/// A Mode_1 with the play field's target points, as the play scene has it.
inline Mode_1* BuildTargets(World& world) {
  Object* mode = world.CreateObject("Mode 1");
  auto* m = mode->AddComponent<Mode_1>();
  for (float x : PlayField::kTargetX) {
    Object* t = world.CreateObject("Target", mode);
    t->SetPosition(Vec3{x, PlayField::kTargetY, 0});
    m->targetPoints.push_back(t->GetHandle());
  }
  return m;
}

}  // namespace hm::test
