/*
 * Runs one body part from its launch to its falling checks. Start hands over to a routine that
 * hides the cut overlay, finds the jointed neighbour, kicks the part toward a random point and
 * then polls its height. A cut comes in through DetectPartSlice for the mission counts and Slice
 * for the blood, which can spill onto the neighbour found at start. The blue, rain and sliced
 * flags live on the parent's ScriptManager, so the part reads them there and does without them
 * when there is none.
 */
#include "round/StickPart.h"

#include "platform/services/Application.h"

#include <cstdio>

#include "effects/Blood2.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "round/Mode_1.h"
#include "progression/Game.h"
#include "progression/MissionCounters.h"
#include "round/ScriptManager.h"
#include "round/TouchDetect.h"
#include "platform/core/Log.h"

namespace hm {

void StickPart::Start() { StartRoutine(Begin()); }

namespace {

/// Which of the defilement controllers a part of this kind plays; -1 for none.
int DefilementIndex(Stick kind) {
  // The controllers are ordered differently from the Stick values, so a kind cannot serve as the
  // index itself.
  switch (kind) {
    case Stick::head: return 3;
    case Stick::body_1:
    case Stick::body_2: return 1;
    case Stick::arm: return 0;
    case Stick::leg: return 2;
  }
  return -1;
}

}  // namespace

// The controllers come by value because they are read only after the wait, when the caller's list
// may have gone.
Routine StickPart::Defilement(std::vector<std::shared_ptr<const AnimatorController>> controllers, Color color) {
  if (const Object* boneTemplate = bone.Get()) {
    Object* overlay = world().Instantiate(*boneTemplate, &object());
    overlay->SetLocalPosition(Vec3{0, 0, 1});
  }
  Animator* animator = object().AddComponent<Animator>();
  // Kept as a handle across the wait, so an animator removed meanwhile is skipped.
  Handle<Animator> animation = animator->HandleOf<Animator>();
  if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->color = color;
  co_await WaitSeconds(kDefilementDelay);
  const int index = DefilementIndex(stick);
  if (stick == Stick::body_2) object().SetLocalScale({1, -1});
  if (Animator* a = animation.Get())
    if (index >= 0 && static_cast<size_t>(index) < controllers.size()) a->SetController(controllers[static_cast<size_t>(index)]);
}

void StickPart::Update() {
  // A debug key only: a player pressing F must never fling the stickmen.
  if (Application::debugKeys && world().input.GetKeyDown("F")) ImplementForce();
}

ScriptManager* StickPart::Controller() const {
  Object* parent = object().Parent();
  return parent ? parent->GetComponent<ScriptManager>() : nullptr;
}

Routine StickPart::Begin() {
  if (Object* overlay = object().Find("Sliced")) overlay->SetActive(false);
  if (auto* joint = GetComponent<HingeJoint>())
    if (RigidBody* other = joint->connectedBody.Get())
      if (auto* part = other->object().GetComponent<StickPart>()) stickOther = part->HandleOf<StickPart>();

  co_await WaitSeconds(kKickDelay);
  ImplementForce();
  // Stored only after the kick, which is why ImplementForce looks the parent up itself.
  if (ScriptManager* c = Controller()) sm = c->HandleOf<ScriptManager>();
  StartRoutine(CheckPosition());
}

void StickPart::ImplementForce() {
  World& w = world();
  // Slow motion strengthens kicks by 1/timeScale; a stopped clock has no
  // sensible strength, so a kick asked for while paused is skipped.
  float timeScale = w.time.timeScale;
  if (!(timeScale > 0)) return;
  auto* rb = GetComponent<RigidBody>();
  if (!rb) return;

  Vec2 target = Mode_1::GetRandomPoint();
  Vec2 position = object().Position().xy();
  // The draw is 11 to 14, so the factor is 110 to 140 and the force grows with distance. A target
  // 2 units away with a draw of 12 gives 240, then 504 for a blue stickman, and 1680 if time runs
  // at 0.3.
  float k = 10.0f * static_cast<float>(w.random.Range(11, 15));
  Vec2 force = (target - position) * k;
  if (ScriptManager* c = Controller()) {
    if (c->isBlue) force *= kBlueKick;
    if (c->isRain) force *= kRainKick;
  }
  if (timeScale < 1) force = force / timeScale;
  rb->AddForce(force);
}

Routine StickPart::CheckPosition() {
  co_await WaitSeconds(kCheckPeriod);
  ScriptManager* c = sm.Get();
  if (c && c->sliced && object().Position().y < kFallThroughY && stick != Stick::head)
    if (auto* box = GetComponent<BoxCollider>()) box->SetTrigger(true);
  // Each pass starts the next, so a part still too high, or not yet cut, is looked at again later.
  StartRoutine(CheckPosition());
}

void StickPart::Slice() {
  World& w = world();
  // The draw is 0 to 10: 8, 9 and 10 leave decals here and on the neighbour, the other eight
  // values a splash.
  int r = w.random.Range(0, 11);
  if (r >= 8) {
    Vec3 offset;
    if (stick != Stick::head) {
      if (auto* box = GetComponent<BoxCollider>()) offset.y = box->Size().y * 0.5f;
    } else if (auto* circle = GetComponent<CircleCollider>()) {
      offset.y = -circle->Radius();
    }
    Object* decal = Blood2::SpawnBlood(object(), offset);
    if (stick == Stick::head && decal) decal->SetLocalRotation(180);
    if (StickPart* other = stickOther.Get()) other->BloodOnOtherStick(stick != Stick::head ? -1 : 1);
  } else {
    auto* touch = GetComponent<TouchDetect>();
    ScriptManager* c = touch ? touch->sm.Get() : nullptr;
    size_t colour = static_cast<size_t>(Game::colorBlood);
    // An index outside the template list, or an empty template, just means no splash.
    if (c && Game::colorBlood >= 0 && colour < c->bloodHit.size())
      if (Object* splash = c->bloodHit[colour].Get()) w.Instantiate(*splash, &object());
  }
  if (ScriptManager* c = Controller()) c->EnableBlur();
}

void StickPart::BloodOnOtherStick(int32_t sign) {
  if (sign != 1 && sign != -1) {
    Warn("StickPart: blood sign %d is neither -1 nor 1", sign);
    return;
  }
  // The decal moves by the collider's full height: a box 0.8 high with sign -1 gives y -0.8.
  // Without a collider it stays at the part's origin.
  float h = 0;
  if (auto* box = GetComponent<BoxCollider>()) h = box->Size().y;
  else if (auto* circle = GetComponent<CircleCollider>()) h = 2 * circle->Radius();
  Object* decal = Blood2::SpawnBlood(object(), Vec3{0, h * static_cast<float>(sign), 0});
  if (sign == -1 && decal) decal->SetLocalRotation(180);
}

void StickPart::DetectPartSlice() {
  if (isTouch) return;
  using Gate = MissionCounters::Gate;
  if (stick == Stick::arm) MissionCounters::Raise(Gate::SliceArm, MissionCounters::countSliceArm);
  // The per-blade counters move only when Raise returns true. usedBlade counts from 0, so 0 feeds
  // Blade_1 and 2 feeds Blade_3.
  if (stick == Stick::head && MissionCounters::Raise(Gate::SliceHead, MissionCounters::countSliceHead)) {
    if (Game::usedBlade == 0) CountUp(MissionCounters::countSliceHeadOfBlade_1);
    else if (Game::usedBlade == 2) CountUp(MissionCounters::countSliceHeadOfBlade_3);
  }
  isTouch = true;
}

}  // namespace hm
