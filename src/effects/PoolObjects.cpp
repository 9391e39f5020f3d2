/*
 * Lends copies of one template for a limited time. Start makes the first ones; GetObject activates
 * an inactive copy, or makes another, and starts Life, which takes it back when the time is up. No
 * separate flag is kept: the copy's own active state tells whether it is lent.
 */
#include "effects/PoolObjects.h"

#include <cstdio>

#include "platform/core/World.h"
#include "platform/core/Log.h"

namespace hm {

namespace {
bool Alive(const Object* o) { return o && !o->IsDestroyed(); }
}  // namespace

void PoolObjects::Start() {
  if (!objectPool) {
    Warn("PoolObjects on \"%s\": no template set, nothing to lend", object().name.c_str());
    return;
  }
  for (int32_t i = 0; i < amount; ++i) MakeCopy();
}

Object* PoolObjects::MakeCopy() {
  const Object* source = objectPool.Get();
  if (!source) return nullptr;
  Object* copy = world().Instantiate(*source, &object());
  objects.push_back(copy->GetHandle());
  return copy;
}

Object* PoolObjects::GetObject(int32_t lifetime) {
  if (lifetime < 0) {
    Warn("PoolObjects on \"%s\": lifetime %d is negative, lending for 0 s",
         object().name.c_str(), lifetime);
    lifetime = 0;
  }
  Object* found = nullptr;
  for (auto& h : objects) {
    Object* o = h.Get();
    // Idle means inactive itself, wherever a borrower left it; destroyed copies are skipped.
    if (Alive(o) && !o->ActiveSelf()) {
      found = o;
      break;
    }
  }
  // MakeCopy appends to objects, so it runs after the loop and not inside it. With 3 copies all
  // lent, a fourth request makes the list 4 long.
  if (!found) found = MakeCopy();
  if (!found) {
    Warn("PoolObjects on \"%s\": no template set, nothing to lend", object().name.c_str());
    return nullptr;
  }
  // Active before this returns, so a second request in the same frame finds another copy.
  found->SetActive(true);
  StartRoutine(Life(found->GetHandle(), static_cast<float>(lifetime)));
  return found;
}

Routine PoolObjects::Life(Handle<Object> go, float time) {
  co_await WaitSeconds(time);
  // A lent copy can be destroyed before its time is up, which is why the routine holds a handle
  // and looks it up only now.
  Object* o = go.Get();
  if (!Alive(o)) co_return;
  o->SetParent(&object());
  o->SetActive(false);
}

int32_t PoolObjects::Members() const {
  int32_t n = 0;
  for (auto& h : objects) n += Alive(h.Get());
  return n;
}

int32_t PoolObjects::Busy() const {
  int32_t n = 0;
  for (auto& h : objects) n += Alive(h.Get()) && h->ActiveSelf();
  return n;
}

}  // namespace hm
