/*
 * Lends out a fixed set of animated copies. Start makes them and registers the pool under its
 * template's name. Play passes the position to the first idle copy, which runs its animation,
 * turns busy and starts a timed reset that parks and frees it. Resets run on the component in the
 * shared Effect::poolEffects, the pool that filled itself last, which need not be the one that
 * played.
 */
#include "effects/PoolEffects.h"

#include <cstdio>

#include "effects/FirstIdle.h"
#include "platform/core/StartValues.h"
#include "platform/core/World.h"
#include "platform/render/Animation.h"
#include "platform/core/Log.h"

namespace hm {

std::unordered_map<std::string, Handle<PoolEffects>> PoolEffects::effectsList;
Handle<PoolEffects> PoolEffects::Effect::poolEffects;

namespace {
const bool registered = ResetToStartValues(PoolEffects::effectsList, PoolEffects::Effect::poolEffects);

bool Alive(const Object* o) { return o && !o->IsDestroyed(); }
}  // namespace

// Gives entries the same test as components, so that FirstIdle can pass over a copy that is gone.
bool PoolEffects::Effect::IsDestroyed() const { return !Alive(effect.Get()); }

void PoolEffects::Effect::Play(Vec3 pos) {
  // Used below without a null test, because FirstIdle has just skipped entries whose copy is gone.
  Object* copy = effect.Get();
  if (Animation* a = animation.Get()) a->Play();
  copy->SetPosition(pos);
  use = true;
  if (PoolEffects* runner = poolEffects.Get()) runner->RunCorout(Reset(shared_from_this()));
}

Routine PoolEffects::Effect::Reset(std::shared_ptr<Effect> entry) {
  co_await WaitSeconds(kBusyTime);
  // The copy may have been destroyed during the wait, so the handle is asked again.
  if (Object* copy = entry->effect.Get()) copy->SetPosition(Vec3{0, 0, 0});
  entry->use = false;
}

void PoolEffects::Start() {
  const Object* source = effect.Get();
  if (!source) {
    Warn("PoolEffects on \"%s\": no effect template set, nothing to play", object().name.c_str());
    return;
  }
  for (int32_t i = 0; i < amountPool; ++i) {
    Object* copy = world().Instantiate(*source, &object());
    auto entry = std::make_shared<Effect>();
    entry->effect = copy->GetHandle();
    if (auto* a = copy->GetComponent<Animation>()) entry->animation = a->HandleOf<Animation>();
    Effect::poolEffects = HandleOf<PoolEffects>();
    pool.push_back(std::move(entry));
  }
  // The first pool of a name keeps it; a second one of the same name cannot be reached.
  if (!effectsList.count(source->name)) effectsList[source->name] = HandleOf<PoolEffects>();
}

void PoolEffects::OnSceneLoaded(int) { effectsList.clear(); }

void PoolEffects::Play(Vec3 pos) {
  if (Effect* entry = FirstIdle(pool)) entry->Play(pos);
}

void PoolEffects::RunCorout(Routine reset) { StartRoutine(std::move(reset)); }

int32_t PoolEffects::Members() const {
  int32_t n = 0;
  // The bool adds 1 or 0: five copies with one destroyed give 4.
  for (auto& entry : pool) n += Alive(entry->effect.Get());
  return n;
}

int32_t PoolEffects::Busy() const {
  int32_t n = 0;
  for (auto& entry : pool) n += entry->use && Alive(entry->effect.Get());
  return n;
}

}  // namespace hm
