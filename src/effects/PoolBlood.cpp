/*
 * Stocks the scene with blood decals by copying the template of the current colour. Awake, a scene
 * load and the colour panel all lead to the static FillPool, which works on the pool that woke
 * last. A fill adds copies and removes none, so the panel calls Blood2::ClearBloods before it asks
 * for one.
 */
#include "effects/PoolBlood.h"

#include <cstdio>

#include "platform/core/StartValues.h"
#include "platform/core/World.h"
#include "progression/Game.h"

#include "progression/Saves.h"
#include "platform/core/Log.h"

namespace hm {

Handle<PoolBlood> PoolBlood::instance;

namespace {
const bool registered = ResetToStartValues(PoolBlood::instance);
}  // namespace

void PoolBlood::Awake() {
  instance = HandleOf<PoolBlood>();
  FillPool();
}

void PoolBlood::OnSceneLoaded(int) { FillPool(); }

void PoolBlood::FillPool() {
  PoolBlood* pool = instance.Get();
  if (!pool || pool->IsDestroyed()) {
    Warn("PoolBlood: no pool in the scene, no blood decals made");
    return;
  }
  Saves::LoadColorBlood();
  const int32_t colour = Game::colorBlood;
  // The loaded colour may lie outside the list: with two templates, -1 or 2 gives no source, and
  // the fill ends at the warning below.
  const Object* source = colour >= 0 && colour < static_cast<int32_t>(pool->blood.size())
                             ? pool->blood[static_cast<size_t>(colour)].Get()
                             : nullptr;
  if (!source) {
    Warn("PoolBlood: blood colour %d has no decal template, no decals made", colour);
    return;
  }
  World& w = pool->world();
  for (int32_t i = 0; i < pool->countBlood; ++i) {
    Object* decal = w.Instantiate(*source, &pool->object());
    decal->SetPosition(Vec3{0, 0, 0});
  }
}

}  // namespace hm
