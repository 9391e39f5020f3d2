#include "content/DefilementContent.h"

#include <memory>
#include <string>

#include "content/BladeSounds.h"
#include "content/Sprites.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "round/Bone.h"
#include "round/Blade_4.h"
#include "round/StickPart.h"

namespace hm::content {

namespace {

// The infection's look: a sick green that pulses toward a bilious yellow-green.
constexpr Color kDefilement{0.45f, 0.78f, 0.22f, 1};
constexpr Color kDefilementPulse{0.72f, 0.95f, 0.3f, 1};
constexpr Color kGas{0.62f, 0.78f, 0.18f, 0.9f};
constexpr Color kGasFade{0.45f, 0.5f, 0.2f, 0};
// The bones show over the part, its cut overlay and its blood.
constexpr int kBoneOrder = 16;
constexpr int kGasOrder = 48;
constexpr const char* kBoneName = "Bone";

std::shared_ptr<AnimationClip> Loop(const std::string& name, float period) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = period;
  clip->wrapMode = WrapMode::Loop;
  return clip;
}

/// A value that goes from `rest` to `peak` and back over one period.
AnimationCurve Pulse(float period, float rest, float peak) {
  return AnimationCurve{{0, rest}, {period * 0.5f, peak}, {period, rest}};
}

/// A value that swings to both sides of `rest` over one period.
AnimationCurve Swing(float period, float rest, float amplitude) {
  return AnimationCurve{{0, rest}, {period * 0.25f, rest + amplitude}, {period * 0.75f, rest - amplitude}, {period, rest}};
}

void AddColourPulse(AnimationClip& clip, float period) {
  clip.AddCurve(AnimatedProperty::ColorR, Pulse(period, kDefilement.r, kDefilementPulse.r))
      .AddCurve(AnimatedProperty::ColorG, Pulse(period, kDefilement.g, kDefilementPulse.g))
      .AddCurve(AnimatedProperty::ColorB, Pulse(period, kDefilement.b, kDefilementPulse.b));
}

std::shared_ptr<const AnimatorController> Controller(const std::string& name, std::shared_ptr<AnimationClip> clip) {
  auto controller = std::make_shared<AnimatorController>();
  controller->name = name;
  controller->AddState(clip->name, clip);
  return controller;
}

// Each kind twitches in its own way; only the bone and the colour move, never the part itself,
// which belongs to the physics.
std::shared_ptr<const AnimatorController> ArmController() {
  auto clip = Loop("DefilementArm", 0.36f);
  AddColourPulse(*clip, clip->length);
  clip->AddCurve(AnimatedProperty::RotationZ, Swing(clip->length, 0, 14), kBoneName);
  return Controller("DefilementArm", clip);
}

std::shared_ptr<const AnimatorController> BodyController() {
  auto clip = Loop("DefilementBody", 0.5f);
  AddColourPulse(*clip, clip->length);
  clip->AddCurve(AnimatedProperty::ScaleX, Pulse(clip->length, 1, 1.25f), kBoneName)
      .AddCurve(AnimatedProperty::ScaleY, Pulse(clip->length, 1, 1.1f), kBoneName);
  return Controller("DefilementBody", clip);
}

std::shared_ptr<const AnimatorController> LegController() {
  auto clip = Loop("DefilementLeg", 0.3f);
  AddColourPulse(*clip, clip->length);
  clip->AddCurve(AnimatedProperty::PositionY, Swing(clip->length, 0, 0.03f), kBoneName)
      .AddCurve(AnimatedProperty::RotationZ, Swing(clip->length, 0, 8), kBoneName);
  return Controller("DefilementLeg", clip);
}

std::shared_ptr<const AnimatorController> HeadController() {
  auto clip = Loop("DefilementHead", 0.4f);
  AddColourPulse(*clip, clip->length);
  clip->AddCurve(AnimatedProperty::ScaleX, Pulse(clip->length, 1, 1.2f), kBoneName)
      .AddCurve(AnimatedProperty::ScaleY, Pulse(clip->length, 1, 1.2f), kBoneName)
      .AddCurve(AnimatedProperty::RotationZ, Swing(clip->length, 0, 10), kBoneName);
  return Controller("DefilementHead", clip);
}

ParticleSettings GasSettings(World& world) {
  ParticleSettings s;
  s.duration = 1;
  s.looping = true;
  s.playOnAwake = false;
  s.startLifetime = {0.35f, 0.8f};
  s.startSpeed = {0.2f, 0.9f};
  s.startSize = {0.35f, 0.7f};
  s.startColor = kGas;
  s.lifetimeColorTo = Color{1, 1, 1, 0};
  s.gravityModifier = -0.03f;  // the gas drifts up a little
  s.rateOverTime = 45;
  s.shape = ParticleShape::Circle;
  s.radius = 0.12f;
  s.sprite = GetSprite(world, "dot");
  return s;
}

/// The burst at an infected body: a cloud of gas puffing out once.
Object* BurstTemplate(World& world) {
  if (Object* t = world.FindTemplate("DefilementBurst")) return t;
  Object* t = world.CreateTemplate("DefilementBurst");
  auto* burst = t->AddComponent<ParticleSystem>();
  ParticleSettings& s = burst->settings;
  s.duration = 1;
  s.looping = false;
  s.playOnAwake = true;
  s.rateOverTime = 0;
  s.bursts = {{0, 36}, {0.12f, 18}};
  s.startLifetime = {0.5f, 0.95f};
  s.startSpeed = {1.5f, 4.0f};
  s.startSize = {0.3f, 0.75f};
  s.startColor = kDefilementPulse;
  s.lifetimeColorTo = kGasFade;
  s.gravityModifier = -0.05f;
  s.shape = ParticleShape::Circle;
  s.radius = 0.35f;
  s.sprite = GetSprite(world, "dot");
  burst->sortingOrder = kGasOrder;
  return t;
}

}  // namespace

void AddDefilementBone(Object& part) {
  auto* sp = part.GetComponent<StickPart>();
  if (!sp) return;
  Object* bone = part.world()->CreateTemplate(kBoneName);
  auto* sprite = bone->AddComponent<SpriteRenderer>();
  sprite->sortingOrder = kBoneOrder;
  if (auto* circle = part.GetComponent<CircleCollider>()) {
    sprite->sprite = SkullSprite(*part.world(), circle->Radius());
  } else if (auto* box = part.GetComponent<BoxCollider>()) {
    // Narrower than the part, so the sick flesh still shows on both sides of the bone.
    sprite->sprite = BoneSprite(*part.world(), box->Size().x * 0.75f, box->Size().y + box->Size().x * 0.6f);
  }
  // The bones stand out at first, then fade back into the sick flesh.
  bone->AddComponent<Bone>();
  sp->SetBone(bone->GetHandle());
}

void DressDefilementBlade(Object& blade) {
  auto* variant = blade.GetComponent<Blade_4>();
  if (!variant) return;
  World& world = *blade.world();
  variant->defilements = {ArmController(), BodyController(), LegController(), HeadController()};
  variant->colorDefilement = {kDefilement};
  variant->boomDefilement = BurstTemplate(world)->GetHandle();
  variant->farts = BladeSounds::Farts();
  // Child 0: the gas, played while the finger is down.
  Object* gas = world.CreateObject("Gas", &blade);
  auto* particles = gas->AddComponent<ParticleSystem>();
  particles->settings = GasSettings(world);
  particles->sortingOrder = kGasOrder;
}

}  // namespace hm::content
