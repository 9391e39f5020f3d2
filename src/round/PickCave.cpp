/*
 * Gives the stake one random scale for both axes and a timed end, and turns its contacts into
 * cuts.
 */
#include "round/PickCave.h"

#include "platform/core/World.h"
#include "platform/physics/Collision.h"
#include "round/ScriptManager.h"
#include "round/StickPart.h"
#include "round/TouchDetect.h"

namespace hm {

void PickCave::Start() {
  const float s = world().random.Range(kMinScale, kMaxScale);
  object().SetLocalScale(Vec2{s, s});
  StartRoutine(Crumble());
}

Routine PickCave::Crumble() {
  co_await WaitSeconds(kLifetime);
  world().Destroy(&object());
}

void PickCave::OnCollisionEnter(const Collision& collision) {
  Object* other = collision.object;
  // TouchDetect decides what counts as a body part; ScriptManager::Life adds it to a stickman's
  // children at start, while StickPart is optional here.
  TouchDetect* touch = other ? other->GetComponent<TouchDetect>() : nullptr;
  if (!touch) return;
  touch->Damage();
  if (Object* root = other->Parent())
    if (auto* sm = root->GetComponent<ScriptManager>()) sm->sliced = true;
  if (auto* part = other->GetComponent<StickPart>()) part->Slice();
}

}  // namespace hm
