#include "effects/Blood2.h"

#include "platform/core/World.h"

namespace hm {

std::vector<Handle<Object>> Blood2::bloods;

namespace {
const bool registered = [] {
  World::AddStaticReset([] { Blood2::bloods.clear(); });
  return true;
}();
}  // namespace

Object* Blood2::SpawnBlood(Object& parent, Vec3 posLocal) {
  for (auto& h : bloods) {
    Object* decal = h.Get();
    if (!decal || decal->ActiveSelf()) continue;
    decal->SetParent(&parent, false);
    decal->SetLocalPosition(posLocal);
    decal->SetLocalRotation(0);
    decal->SetActive(true);
    return decal;
  }
  return nullptr;
}

}  // namespace hm
