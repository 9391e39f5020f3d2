#include "round/Rayer.h"

#include <cstdio>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/LineRibbon.h"
#include "platform/services/Application.h"
#include "platform/core/Log.h"

namespace hm {

namespace {

constexpr float kReach = 1000;  ///< units: as far down as anything could be
constexpr float kLineWidth = 0.04f;
constexpr int kLineOrder = 100;

/// The line lives on an object of its own, so it outlasts nothing but its 15 s.
class DebugLine final : public ComponentOf<DebugLine> {
 public:
  void Start() override { StartRoutine(Life()); }

 private:
  Routine Life() {
    co_await WaitSeconds(Rayer::kLineTime);
    world().Destroy(&object());
  }
};

}  // namespace

void Rayer::Start() {
  if (!Application::debugKeys) return;
  World& w = world();
  const Vec2 from = object().Position().xy();
  for (const RaycastHit& hit : PhysicsWorld::Of(w).RaycastAll(from, {0, -1}, kReach)) {
    if (!hit.object || hit.object->IsDestroyed()) continue;
    Warn("Rayer: %s", hit.object->name.c_str());
    Object* line = w.CreateObject("RayerLine");
    auto* ribbon = line->AddComponent<LineRibbon>();
    ribbon->AddPoint(from);
    ribbon->AddPoint(from - Vec2{0, kLineLength});
    ribbon->startWidth = ribbon->endWidth = kLineWidth;
    ribbon->sortingOrder = kLineOrder;
    line->AddComponent<DebugLine>();
    break;
  }
}

}  // namespace hm
