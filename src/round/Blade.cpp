/*
 * Turns a held pointer into cuts. Update handles press, hold and release in that order, and while
 * the button is held Track drops a marker, casts a ray and walks its hits. Each hit still tagged
 * kMeatTag goes to PerHit, which runs the variant's Blade1 and then the damage and sliced marks.
 * The tag is the state that ties the steps together: the marking helpers change it to kUsedTag, so
 * later hits, in this list or in later frames, pass the part by. The handles oldPoint and newPoint
 * carry the trail from frame to frame.
 */
#include "round/CutCallouts.h"
#include "round/Blade.h"

#include <cmath>
#include <cstdio>

#include "effects/FirstIdle.h"
#include "effects/SoundSlice.h"
#include "effects/Spray.h"
#include "effects/SprayBalde.h"
#include "platform/core/World.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "progression/Game.h"
#include "round/ScriptManager.h"
#include "round/StickPart.h"
#include "round/Tags.h"
#include "round/TouchDetect.h"
#include "platform/core/Log.h"

namespace hm {

namespace {

// Looks only at the direct parent. Null when the part has no parent or the parent has no
// ScriptManager, so callers test the result.
ScriptManager* StickmanOf(Object& part) {
  Object* root = part.Parent();
  return root ? root->GetComponent<ScriptManager>() : nullptr;
}

}  // namespace

void Blade::Update() {
  World& w = world();
  const Input& in = w.input;
  const bool pressed = in.GetMouseButtonDown(0);
  if (pressed) {
    // A lift and a new press can fall in one frame; the new drag must not
    // cast its first ray from the old drag's last marker.
    oldPoint.Reset();
    newPoint.Reset();
    // Runs once per press, before Track can report this drag's cuts to CutCallouts through Damage.
    CutCallouts::NewSwipe();
    OnPress();
  }
  if (in.GetMouseButton(0)) {
    Camera* cam = Camera::Main(w);
    if (!cam) {
      if (!warnedNoCamera) Warn("Blade: no main camera, the pointer cannot be followed");
      warnedNoCamera = true;
    } else {
      const Vec2 screen = in.MousePosition();
      const Vec3 pointer = cam->ScreenToWorldPoint(Vec3{screen.x, screen.y, kPointerDepth});
      object().SetPosition(pointer);
      Track(pointer);
    }
  }
  // A release in the frame of a new press belonged to the drag the press already ended.
  if (in.GetMouseButtonUp(0) && !(pressed && in.GetMouseButton(0))) {
    oldPoint.Reset();
    newPoint.Reset();
    OnRelease();
  }
}

// With markers at x 0, 1 and 3 and the factor 1.8, frame one only stores 0. Frame two casts from 0
// along (1, 0) for 1.8. Frame three shifts the pair to 1 and 3 and casts from 1 for 3.6, still
// along the earlier segment's direction.
void Blade::Track(Vec3 pointer) {
  World& w = world();
  const Object* markerTemplate = circle.Get();
  if (!markerTemplate) {
    if (!warnedNoMarker) Warn("Blade: no trail marker template set, nothing is cut");
    warnedNoMarker = true;
    return;
  }
  Object* marker = w.Instantiate(*markerTemplate, pointer, 0.0f);
  if (!oldPoint) {
    oldPoint = marker->GetHandle();  // the first frame of a drag casts no ray
    return;
  }
  Vec2 direction;
  if (newPoint) {
    // The ray follows the previous segment, not the one being drawn now.
    direction = newPoint->Position().xy() - oldPoint->Position().xy();
    // The direction must be taken before this shift, as it needs both markers of the previous
    // segment.
    oldPoint = newPoint;
    newPoint = marker->GetHandle();
  } else {
    newPoint = marker->GetHandle();
    direction = marker->Position().xy() - oldPoint->Position().xy();
  }
  const Vec2 origin = oldPoint->Position().xy();
  const float length = Vec2::Distance(origin, newPoint->Position().xy()) * RayFactor();
  // All layers, "SLICED" included, into the blade's own list: a drag casts every frame.
  PhysicsWorld::Of(w).RaycastAll(origin, direction, length, rayHits);
  const std::vector<RaycastHit>& hits = rayHits;
  // Runs before the loop, while the first part still has its tag; Blade1 may change the tag to
  // kUsedTag.
  if (HasFirstHitStep()) FirstHitStep(hits);
  for (int32_t i = 0; i < static_cast<int32_t>(hits.size()); ++i) {
    // Tested when reached: an earlier cut in this same list may have used the part.
    Object* part = hits[static_cast<size_t>(i)].object;
    if (part && !part->IsDestroyed() && part->tag == kMeatTag) PerHit(hits, i);
  }
}

// Looks at the first entry alone: when that is not meat nothing happens here, even if meat lies
// further along the ray. The loop in Track still cuts that meat.
void Blade::FirstHitStep(const std::vector<RaycastHit>& hits) {
  if (hits.empty()) return;
  Object* part = hits.front().object;
  if (!part || part->tag != kMeatTag) return;
  PlaceBloodSlice(hits.front());
  if (auto* sp = part->GetComponent<StickPart>()) sp->Slice();
  OnHit(*part);
}

// The part is used again after Blade1, so a cut response may retag it or free its joint but must
// leave the object itself valid.
void Blade::PerHit(const std::vector<RaycastHit>& hit, int32_t i) {
  Blade1(hit, i);
  Object& part = *hit[static_cast<size_t>(i)].object;
  Damage(part);
  SetSliced(part);
}

void Blade::Effects(Vec3 posSpray) {
  if (auto* slice = FirstIdle(SoundSlice::slices)) StartRoutine(slice->PlaySlice());
  if (auto* spray = FirstIdle(Spray::sprays)) spray->PLay(posSpray);
  if (auto* spray = FirstIdle(SprayBalde::spraysBlade)) spray->PLay(posSpray);
}

// A part without a hinge of its own is freed through the hinge on child 1 of its root. When
// neither has one, nothing is destroyed.
void Blade::DetachStep(const RaycastHit& hit) {
  Object& part = *hit.object;
  HingeJoint* joint = part.GetComponent<HingeJoint>();
  if (!joint) {
    Object* root = part.Parent();
    Object* second = root ? root->GetChild(1) : nullptr;
    joint = second ? second->GetComponent<HingeJoint>() : nullptr;
  }
  if (joint) world().Destroy(joint);
}

void Blade::PlacePusher(const RaycastHit& hit) {
  if (const Object* t = pusher.Get()) world().Instantiate(*t, Vec3{hit.point, 0}, 0.0f);
}

void Blade::PlaceBloodSlice(const RaycastHit& hit) {
  const size_t colour = static_cast<size_t>(Game::colorBlood);
  // A colour outside the list places no slice, so an empty bloodSlice turns the slices off for
  // every colour.
  if (Game::colorBlood < 0 || colour >= bloodSlice.size()) return;
  if (const Object* t = bloodSlice[colour].Get()) world().Instantiate(*t, Vec3{hit.point, 0}, SwipeAngle());
}

void Blade::Tint(const RaycastHit& hit) {
  if (auto* sprite = hit.object->GetComponent<SpriteRenderer>()) sprite->color = kCutTint;
}

void Blade::MarkPart(Object& part) { part.tag = kUsedTag; }

// Retagging the siblings also affects the list being walked: their remaining hits fail the tag
// test in Track. A part without a parent is marked alone.
void Blade::MarkStickman(Object& part) {
  Object* root = part.Parent();
  if (!root) {
    MarkPart(part);
    return;
  }
  for (int c = 0; c < root->ChildCount(); ++c) root->GetChild(c)->tag = kUsedTag;
}

// The count is kept on the stickman, so it carries over from one drag to the next. With a limit of
// 3, cuts one and two use up only the part hit, and the third uses up every part.
void Blade::CountAndMark(Object& part, int32_t limit) {
  ScriptManager* sm = StickmanOf(part);
  if (!sm) {
    MarkPart(part);
    return;
  }
  sm->countSlice += 1;
  if (sm->countSlice >= limit) MarkStickman(part);
  else MarkPart(part);
}

void Blade::Damage(Object& part) {
  if (auto* td = part.GetComponent<TouchDetect>()) td->Damage();
  CutCallouts::BladeCut(part);
}

void Blade::SetSliced(Object& part) {
  if (ScriptManager* sm = StickmanOf(part)) sm->sliced = true;
}

void Blade::OnHit(Object& part) {
  if (ScriptManager* sm = StickmanOf(part)) sm->OnHit();
}

// Taking the absolute y folds the lower half plane onto the upper one: from (0, 0) to (2, 2) the
// difference is (-2, -2), and atan2(2, -2) gives 135 degrees. A missing marker or two markers at
// one spot give 0.
float Blade::SwipeAngle() const {
  const Object* o = oldPoint.Get();
  const Object* n = newPoint.Get();
  if (!o || !n) return 0;
  const Vec2 v = o->Position().xy() - n->Position().xy();
  if (v.SqrLength() <= 0) return 0;
  return std::atan2(std::fabs(v.y), v.x) * kRad2Deg;
}

}  // namespace hm
