/*
 * Makes counted cuts, some of which a random draw turns into infections that play out over many
 * frames. Blade1 picks the branch: a plain cut frees one part at once, while an infection keeps
 * the joints until SlowMo destroys them after its delay. Both branches then count the cut, place a
 * pusher and play the effects. Defilement starts the delayed work as routines on the blade, and
 * these hold handles and test them again after each wait, since objects may go in between.
 */
#include "round/Blade_4.h"

#include "effects/EffectsCam.h"
#include "effects/PoolEffects.h"
#include "effects/PoolObjects.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/NoticeLane.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "round/Mode_1.h"
#include "texts/Language.h"
#include "round/RoundListener.h"
#include "round/BladeSound.h"
#include "round/ScriptManager.h"
#include "round/StickPart.h"

namespace hm {

namespace {

constexpr const char* kBonusRussian = "+5\r\nочков";
constexpr const char* kBonusEnglish = "+5\r\nscore";

// The gas is looked for on child 0 of the blade; without it, press and release change nothing.
ParticleSystem* Gas(const Object& blade) {
  const Object* child = blade.GetChild(0);
  return child ? child->GetComponent<ParticleSystem>() : nullptr;
}

void SetDrag(Object& part, float drag) {
  if (auto* body = part.GetComponent<RigidBody>()) body->SetLinearDrag(drag);
}

// Adds to the scale instead of multiplying, so growing works from zero and equal steps down undo
// the steps up.
void ScaleBy(Object& o, float step) {
  const Vec2 s = o.LocalScale();
  o.SetLocalScale({s.x + step, s.y + step});
}

}  // namespace

void Blade_4::Start() {
  // An empty farts list replaces the clips too, and the swings are then silent.
  if (auto* sound = world().FindObjectOfType<BladeSound>()) sound->swings = farts;
}

void Blade_4::OnPress() {
  if (ParticleSystem* gas = Gas(object())) gas->Play();
}

void Blade_4::OnRelease() {
  if (ParticleSystem* gas = Gas(object())) gas->Stop();
}

void Blade_4::Blade1(const std::vector<RaycastHit>& hit, int32_t i) {
  const RaycastHit& h = hit[static_cast<size_t>(i)];
  Object& part = *h.object;
  Object* stickman = part.Parent();
  Object* centre = stickman ? stickman->GetChild(2) : nullptr;
  // The draw gives 0 to 10: 6 cuts plainly, 7 infects. Defilement uses the parent and its child 2
  // without testing them, so a part lacking either takes the plain cut.
  if (world().random.Range(0, kDrawEnd) >= kInfectFrom && stickman && centre) {
    Defilement(part);
    Effect(centre->Position());
  } else {
    DetachStep(h);
  }
  // The limit is 1, so an infected stickman is used up at once and cannot be infected again while
  // it waits to burst.
  CountAndMark(part, kCutsPerStickman);
  PlacePusher(h);
  EffectsAt(h);
}

void Blade_4::Defilement(Object& stick) {
  Object& stickman = *stick.Parent();
  ++infections;
  StartRoutine(SlowMo(stick.GetHandle()));
  const Color colour = colorDefilement.empty() ? Color::White() : colorDefilement[0];
  for (int c = 0; c < stickman.ChildCount(); ++c) {
    Object& part = *stickman.GetChild(c);
    if (auto* sp = part.GetComponent<StickPart>()) StartRoutine(sp->Defilement(defilements, colour));
    SetDrag(part, kInfectedDrag);
  }
  Object& centre = *stickman.GetChild(2);
  if (const Object* boom = boomDefilement.Get()) world().Instantiate(*boom, &centre);
  StartRoutine(EffectsCam::CameraMove(centre.Position(), kCameraFrames));
  StartRoutine(ShowScore(stick.Position()));
}

void Blade_4::Effect(Vec3 pos) {
  // Using find leaves the map unchanged when the name is missing, where operator[] would insert an
  // entry.
  auto it = PoolEffects::effectsList.find(kBoomEffect);
  if (it == PoolEffects::effectsList.end()) return;
  if (PoolEffects* pool = it->second.Get()) pool->Play(pos);
}

Routine Blade_4::SlowMo(Handle<Object> stick) {
  co_await WaitSeconds(kBurstDelay);
  Object* part = stick.Get();
  // If the hit part is gone by now the burst is dropped and not counted, so bursts can stay below
  // infections.
  if (!part) co_return;
  ++bursts;
  if (Object* stickman = part->Parent()) {
    for (int c = 0; c < stickman->ChildCount(); ++c) {
      Object& child = *stickman->GetChild(c);
      // The infection's drag has to go, or it would keep slowing the pieces once they are loose.
      SetDrag(child, 0);
      if (auto* joint = child.GetComponent<HingeJoint>()) world().Destroy(joint);
    }
  }
  if (const Object* pusherTemplate = world().FindTemplate(kPusherTemplate)) {
    const Vec3 at = part->Position();
    world().Instantiate(*pusherTemplate, Vec3{at.x, at.y - kBurstDrop, at.z}, 0.0f);
  }
}

Routine Blade_4::ShowScore(Vec3 pos) {
  RoundListener* listener = RoundListener::Find(world());
  PoolObjects* pool = listener ? listener->ScoreTexts() : nullptr;
  Object* text = pool ? pool->GetObject(kBonusLifetime) : nullptr;
  // Scored before the text is tested, so the points count even when there is no listener or the
  // pool has no text to lend.
  Mode_1::AddScore(kBonus);
  if (!text) co_return;
  Handle<Object> bonus = text->GetHandle();
  // The listener needs no test here, because a text can only have come from its pool.
  text->SetParent(listener->NoticeParent(), false);
  if (const Camera* cam = Camera::Main(world()))
    if (auto* rect = text->GetComponent<RectTransform>())
      rect->SetScreenPosition(cam->WorldToScreenPoint(Vec3{pos.x + kBonusOffsetX, pos.y, pos.z}).xy());
  if (auto* label = text->GetComponent<Text>()) label->text = Language::Pick(kBonusEnglish, kBonusRussian);
  // Bursts close together stack their bonuses instead of piling them on one another.
  if (NoticeLane* lanes = NoticeLane::Find(world())) lanes->Settle(*text);
  text->SetLocalScale({0, 0});
  // Eleven steps of 1/11 take the scale from 0 to 1, and eleven more take it back. At 60 frames a
  // second and normal time scale, the 22 frames and the 0.7 s hold last about 1.07 s, within the 3
  // s loan.
  const float step = 1.0f / kBonusSteps;
  for (int32_t i = 0; i < kBonusSteps; ++i) {
    if (Object* o = bonus.Get()) ScaleBy(*o, step);
    co_await NextFrame{};
  }
  co_await WaitSeconds(kBonusHold);
  for (int32_t i = 0; i < kBonusSteps; ++i) {
    if (Object* o = bonus.Get()) ScaleBy(*o, -step);
    co_await NextFrame{};
  }
}

}  // namespace hm
