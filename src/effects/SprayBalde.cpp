/*
 * Keeps a shared list of blade flashes; a play moves one to the cut, animates it and starts the
 * routine that parks and frees it.
 */
#include "effects/SprayBalde.h"

#include "platform/core/StartValues.h"
#include "platform/core/World.h"
#include "platform/render/Animation.h"

namespace hm {

std::vector<Handle<SprayBalde>> SprayBalde::spraysBlade;

namespace {
const bool registered = ResetToStartValues(SprayBalde::spraysBlade);
}  // namespace

void SprayBalde::Start() {
  if (auto* a = GetComponent<Animation>()) animation = a->HandleOf<Animation>();
  spraysBlade.push_back(HandleOf<SprayBalde>());
}

void SprayBalde::OnSceneLoaded(int) { spraysBlade.clear(); }

void SprayBalde::PLay(Vec3 posSpray) {
  // Only z is shifted: a cut at z 1 puts the flash at z 4.
  object().SetPosition(Vec3{posSpray.x, posSpray.y, posSpray.z + kDepthOffset});
  if (Animation* a = animation.Get()) a->Play();
  StartRoutine(SetUse());
}

Routine SprayBalde::SetUse() {
  use = true;
  co_await WaitSeconds(kPlayTime);
  // Parked before use is cleared, so a flash marked idle is already out of view.
  object().SetPosition(kParkPosition);
  use = false;
}

}  // namespace hm
