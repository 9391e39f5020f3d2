/*
 * Turns a hit on a part into score, a callout and mission counts, and on a ghost also into a float
 * of the whole body. Start takes the controller from the parent, and Damage reads its ghost flag.
 * The float routine then drops gravity, brakes and lifts the bodies of the parent's direct
 * children.
 */
#include "round/TouchDetect.h"

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"
#include "round/CutCallouts.h"
#include "round/Mode_1.h"
#include "round/ScriptManager.h"
#include "round/StickPart.h"

namespace hm {

namespace {

template <class F>
void ForEachBody(const Handle<Object>& root, F&& f) {
  // Resolved anew on each call, so passes after the root is gone do nothing.
  Object* r = root.Get();
  if (!r) return;
  for (int i = 0; i < r->ChildCount(); ++i)
    if (auto* rb = r->GetChild(i)->GetComponent<RigidBody>()) f(*rb);
}

}  // namespace

void TouchDetect::Start() {
  Object* parent = object().Parent();
  if (auto* c = parent ? parent->GetComponent<ScriptManager>() : nullptr) sm = c->HandleOf<ScriptManager>();
}

void TouchDetect::Damage() {
  Mode_1::AddScore(1);
  CutCallouts::Scored(object(), 1);
  if (auto* part = GetComponent<StickPart>()) part->DetectPartSlice();
  if (ScriptManager* c = sm.Get(); c && c->isGhost) StartRoutine(BehaiorGhost());
}

Routine TouchDetect::BehaiorGhost() {
  co_await WaitSeconds(kGhostDelay);
  Object* parent = object().Parent();
  if (!parent) co_return;
  Handle<Object> root = parent->GetHandle();
  ForEachBody(root, [](RigidBody& rb) { rb.SetGravityScale(0); });
  // Fifty divisions by 1.02 leave about 37% of the speed.
  for (int i = 0; i < kGhostBrakeFrames; ++i) {
    if (i > 0) co_await NextFrame();
    ForEachBody(root, [](RigidBody& rb) { rb.SetVelocity(rb.Velocity() / kGhostBrake); });
  }
  co_await WaitSeconds(kGhostPause);
  for (int i = 0; i < kGhostLiftFrames; ++i) {
    if (i > 0) co_await NextFrame();
    ForEachBody(root, [](RigidBody& rb) { rb.AddForce({0, kGhostLift}); });
  }
}

}  // namespace hm
