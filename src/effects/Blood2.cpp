/*
 * Lends pooled blood decals to cut parts and takes them back. Start registers a decal, notes its
 * home and hides it; SpawnBlood wakes a hidden one, and enabling it starts the timer that sends it
 * home. The static list is shared by all decals.
 */
#include "effects/Blood2.h"

#include "platform/core/StartValues.h"
#include "platform/core/World.h"

namespace hm {

std::vector<Handle<Object>> Blood2::bloods;

namespace {
const bool registered = ResetToStartValues(Blood2::bloods);
}  // namespace

Object* Blood2::SpawnBlood(Object& parent, Vec3 posLocal) {
  for (auto& h : bloods) {
    Object* decal = h.Get();
    // A decal destroyed together with the part that carried it is passed over for good.
    if (!decal || decal->IsDestroyed() || decal->ActiveInHierarchy()) continue;
    decal->SetActive(true);
    decal->SetParent(&parent, false);
    decal->SetLocalPosition(posLocal);
    decal->SetLocalRotation(0);
    return decal;
  }
  return nullptr;
}

void Blood2::ClearBloods() { bloods.clear(); }

void Blood2::OnEnable() { StartRoutine(Active()); }

void Blood2::Start() {
  bloods.push_back(object().GetHandle());
  if (Object* home = object().Parent()) parent = home->GetHandle();
  // Hiding it is what makes the decal available, since SpawnBlood skips active ones.
  object().SetActive(false);
}

void Blood2::OnSceneLoaded(int) { ClearBloods(); }

Routine Blood2::Active() {
  co_await WaitSeconds(kStickTime);
  Object* home = parent.Get();
  // If the home is gone, the decal stays under its part, hidden.
  if (home && !home->IsDestroyed()) object().SetParent(home, false);
  object().SetActive(false);
}

}  // namespace hm
