/*
 * Prepares the effects of a play scene: blood decals, cut sprays, blade flashes, a puff and score
 * labels. Each effect begins as a template that combines a sprite or label with, in most cases, an
 * animation clip assembled here in code. BuildPlayEffects fetches the templates, making them on
 * first use in a world, then hands decals, puff and score to pool components and makes the sprays
 * itself as parked copies. It also registers a report section that counts how many members of each
 * pool exist and how many are busy.
 */
#include "content/PlayEffects.h"

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/EffectPictures.h"
#include "content/Sprites.h"
#include "effects/Blood2.h"
#include "effects/BloodColours.h"
#include "effects/PoolBlood.h"
#include "effects/PoolEffects.h"
#include "effects/PoolObjects.h"
#include "effects/Spray.h"
#include "effects/SprayBalde.h"
#include "platform/automation/StateReport.h"
#include "platform/core/World.h"
#include "platform/render/Animation.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetDef.h"

namespace hm::content {

namespace {

// Several cuts can land in one frame and each spray is busy for 0.17 s: eight of each kind
// cover a fast swipe through a crowd without a cut going dry.
constexpr int kSprayCount = 8;
constexpr int kBladeSprayCount = 8;
// Decals ride on the parts (10..14) and so draw just above them. The sprays burst over the
// blood slices (40), which share their colour and would swallow them, but under the swoosh (50).
constexpr int kDecalOrder = 15;
constexpr int kSprayOrder = 45;
constexpr int kBoomOrder = 44;
// The decal pops in fast, creeps a little as if soaking in, and fades just before it goes home.
constexpr float kDecalPopTime = 0.1f;
constexpr float kDecalStartScale = 0.3f;
constexpr float kDecalSoakScale = 1.12f;
constexpr float kDecalFadeFrom = 4.7f;
// A spray opens up fast, then fades in its last few frames.
constexpr float kSprayStartScale = 0.7f;
constexpr float kSprayEndScale = 1.2f;
constexpr float kSprayFadeFrom = 0.09f;
constexpr float kFlashStartScale = 0.55f;
constexpr float kFlashEndScale = 1.25f;
constexpr float kFlashTurn = 30;
constexpr float kBoomStartScale = 0.3f;
constexpr float kBoomEndScale = 1.8f;
constexpr float kBoomFadeTo = 0.75f;
constexpr Color kScoreColour{1.0f, 0.86f, 0.22f, 1};
constexpr Color kScoreOutline{0.25f, 0.08f, 0.02f, 1};
constexpr float kScoreFontSize = 64;
constexpr Vec2 kScoreSize{280, 160};  ///< its two lines and their outline, so stacked bonuses sit close

constexpr const char* kDecalName = "BloodDecal_";
constexpr const char* kSprayName = "Spray";
constexpr const char* kBladeSprayName = "SprayBalde";
constexpr const char* kBoomName = "Defilement Boom";
constexpr const char* kScoreName = "ScoreAdditive";

// The clip is shared by pointer, so the curves added after this call are seen by whatever holds
// it.
std::shared_ptr<AnimationClip> Clip(const std::string& name, float length) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = length;
  return clip;
}

// One curve drives both axes, so a sprite grows without changing its proportions.
void AddScale(AnimationClip& clip, const AnimationCurve& curve) {
  clip.AddCurve(AnimatedProperty::ScaleX, curve).AddCurve(AnimatedProperty::ScaleY, curve);
}

// Frame names are the base plus a number from 0, so "spray" with a count of 3 asks for spray0,
// spray1 and spray2, keyed at 0, one and two steps.
std::vector<SpriteKey> Frames(World& world, const std::string& base, int count, float step) {
  std::vector<SpriteKey> keys;
  for (int i = 0; i < count; ++i) keys.push_back(SpriteKey{step * i, GetSprite(world, base + std::to_string(i))});
  return keys;
}

// Effects made ahead of time pass false, so that they stay still until something plays them.
Animation* AddAnimation(Object& o, std::shared_ptr<AnimationClip> clip, bool playAutomatically) {
  auto* a = o.AddComponent<Animation>();
  a->clip = std::move(clip);
  a->playAutomatically = playAutomatically;
  return a;
}

SpriteRenderer* AddSprite(Object& o, std::shared_ptr<const Sprite> sprite, Color colour, int order) {
  auto* s = o.AddComponent<SpriteRenderer>();
  s->sprite = std::move(sprite);
  s->color = colour;
  s->sortingOrder = order;
  return s;
}

// The colour is an index into kBloodColours and also part of the template's name.
Object* DecalTemplate(World& world, int colour) {
  Object* t = world.CreateTemplate(kDecalName + std::to_string(colour));
  // The remainder reuses shapes when there are more colours than shapes.
  AddSprite(*t, GetSprite(world, "decal" + std::to_string(colour % pictures::kDecalShapes)),
            kBloodColours[static_cast<size_t>(colour)], kDecalOrder);
  auto clip = Clip("BloodDecal", Blood2::kStickTime);
  // Grows from 0.3 to full size in the first 0.1 s, then drifts to 1.12 by the end. The clip is
  // exactly as long as Blood2 keeps the decal stuck, so both finish together.
  AddScale(*clip, AnimationCurve{{0, kDecalStartScale, KeyInterpolation::Linear},
                                 {kDecalPopTime, 1},
                                 {Blood2::kStickTime, kDecalSoakScale}});
  // The fade needs kStickTime to be later than kDecalFadeFrom; a shorter stick time would turn the
  // curve's two keys round.
  clip->AddCurve(AnimatedProperty::ColorA, AnimationCurve::Linear(kDecalFadeFrom, 1, Blood2::kStickTime, 0));
  // Every lending activates the decal, and so replays its pop.
  AddAnimation(*t, clip, true);
  t->AddComponent<Blood2>();
  return t;
}

Object* SprayTemplate(World& world) {
  Object* t = world.CreateTemplate(kSprayName);
  AddSprite(*t, GetSprite(world, "spray0"), kBloodColours[0], kSprayOrder);
  auto clip = Clip("Spray", Spray::kPlayTime);
  // Half a step is added to the frame count, so the last frame starts one and a half steps before
  // the end and stays up longer than the others while the spray fades.
  clip->AddSprites(Frames(world, "spray", pictures::kSprayFrames, Spray::kPlayTime / (pictures::kSprayFrames + 0.5f)));
  AddScale(*clip, AnimationCurve::EaseInOut(0, kSprayStartScale, Spray::kPlayTime, kSprayEndScale));
  clip->AddCurve(AnimatedProperty::ColorA, AnimationCurve::Linear(kSprayFadeFrom, 1, Spray::kPlayTime, 0));
  // Sprays are created when the scene is built and wait off to the side, so they must not play on
  // their own.
  AddAnimation(*t, clip, false);
  auto* spray = t->AddComponent<Spray>();
  // Hands over the whole palette, so one spray object can serve any blood colour.
  spray->color.assign(kBloodColours.begin(), kBloodColours.end());
  return t;
}

Object* BladeSprayTemplate(World& world) {
  Object* t = world.CreateTemplate(kBladeSprayName);
  AddSprite(*t, GetSprite(world, "flash0"), Color::White(), kSprayOrder);
  auto clip = Clip("SprayBalde", SprayBalde::kPlayTime);
  // Unlike the spray, the flash divides its time evenly between its frames.
  clip->AddSprites(Frames(world, "flash", pictures::kFlashFrames, SprayBalde::kPlayTime / pictures::kFlashFrames));
  AddScale(*clip, AnimationCurve::EaseInOut(0, kFlashStartScale, SprayBalde::kPlayTime, kFlashEndScale));
  // Turns by 30 degrees over its life, so repeated flashes look less like a still picture.
  clip->AddCurve(AnimatedProperty::RotationZ, AnimationCurve::Linear(0, 0, SprayBalde::kPlayTime, kFlashTurn));
  // Stays opaque for the first 40 percent of the time, then fades to nothing at the end.
  clip->AddCurve(AnimatedProperty::ColorA, AnimationCurve::Linear(SprayBalde::kPlayTime * 0.4f, 1, SprayBalde::kPlayTime, 0));
  AddAnimation(*t, clip, false);
  t->AddComponent<SprayBalde>();
  return t;
}

Object* BoomTemplate(World& world) {
  Object* t = world.CreateTemplate(kBoomName);
  // Invisible until played: the copies wait at the origin in plain view.
  AddSprite(*t, GetSprite(world, "puff"), Color{1, 1, 1, 0}, kBoomOrder);
  auto clip = Clip("DefilementBoom", kBoomFadeTo);
  AddScale(*clip, AnimationCurve::EaseInOut(0, kBoomStartScale, kBoomFadeTo, kBoomEndScale));
  // Alpha jumps from the template's 0 to 0.95 when played and returns to 0, so a finished puff is
  // invisible again without being switched off.
  clip->AddCurve(AnimatedProperty::ColorA, AnimationCurve::Linear(0, 0.95f, kBoomFadeTo, 0));
  AddAnimation(*t, clip, false);
  return t;
}

Object* ScoreTemplate(World& world) {
  Object* t = world.CreateTemplate(kScoreName);
  // Hidden by being inactive, where the puff hides through its alpha.
  t->SetActive(false);
  PlaceWidget(*t, {.size = kScoreSize});
  AddLabel(*t, "", {.size = kScoreFontSize, .colour = kScoreColour, .outline = 4, .outlineColour = kScoreOutline});
  return t;
}

// The index in decals is the blood colour, the same order DecalTemplate was called in.
struct Templates {
  std::vector<Handle<Object>> decals;
  Handle<Object> spray, bladeSpray, boom, score;
};

/// Templates outlive scenes: made once per world, reused by every later play scene.
Templates EffectTemplates(World& world) {
  Templates t;
  // The spray's presence stands for the whole set, because the templates are made together. A new
  // template belongs inside this block, or a second play scene would create it again.
  if (!world.FindTemplate(kSprayName)) {
    // Must come before the builders below, which ask for decal, spray, flash and puff sprites by
    // name.
    RegisterEffectSprites(world);
    for (int c = 0; c < 2; ++c) DecalTemplate(world, c);
    SprayTemplate(world);
    BladeSprayTemplate(world);
    BoomTemplate(world);
    ScoreTemplate(world);
  }
  // Looked up by name in both cases, so the first scene and later ones take the same path.
  for (int c = 0; c < 2; ++c) t.decals.push_back(world.FindTemplate(kDecalName + std::to_string(c))->GetHandle());
  t.spray = world.FindTemplate(kSprayName)->GetHandle();
  t.bladeSpray = world.FindTemplate(kBladeSprayName)->GetHandle();
  t.boom = world.FindTemplate(kBoomName)->GetHandle();
  t.score = world.FindTemplate(kScoreName)->GetHandle();
  return t;
}

// T is written out at each call because a lambda does not take part in deducing a function-pointer
// parameter. The lambdas passed in must capture nothing, or they could not convert to one.
template <class T>
nlohmann::json Count(const std::vector<Handle<T>>& list, bool (*busy)(const T&)) {
  int members = 0, inUse = 0;
  for (auto& h : list) {
    const T* m = h.Get();
    // Handles whose object is gone are left out of both figures: with ten handles, two of them
    // dead and three of the rest busy, the result is 8 members and 3 busy.
    if (!m || m->IsDestroyed()) continue;
    ++members;
    inUse += busy(*m);
  }
  return {{"members", members}, {"busy", inUse}};
}

nlohmann::json PoolsAccount(World& world) {
  nlohmann::json out;
  // A decal counts as busy while it is active; sprays carry their own use flag instead.
  out["bloods"] = Count<Object>(Blood2::bloods, [](const Object& o) { return o.ActiveInHierarchy(); });
  out["sprays"] = Count<Spray>(Spray::sprays, [](const Spray& s) { return s.use; });
  out["spraysBlade"] = Count<SprayBalde>(SprayBalde::spraysBlade, [](const SprayBalde& s) { return s.use; });
  // Starts as an explicit object, so a scene without such pools reports {} and not null.
  nlohmann::json effects = nlohmann::json::object();
  for (auto& [name, h] : PoolEffects::effectsList)
    if (PoolEffects* p = h.Get()) effects[name] = {{"members", p->Members()}, {"busy", p->Busy()}};
  out["effects"] = effects;
  nlohmann::json objects = nlohmann::json::object();
  // Keyed by the object's name, so two pools with the same name would show as one entry, the later
  // replacing the earlier.
  for (PoolObjects* p : world.FindObjectsOfType<PoolObjects>())
    objects[p->object().name] = {{"members", p->Members()}, {"busy", p->Busy()}};
  out["objects"] = objects;
  return out;
}

}  // namespace

// Runs once for each play scene: the templates may be reused, but the pool objects and spray
// copies below are created anew every time.
void BuildPlayEffects(World& world) {
  Templates t = EffectTemplates(world);

  Object* bloodPool = world.CreateObject("PoolBlood");
  bloodPool->AddComponent<PoolBlood>()->blood = t.decals;

  Object* sprays = world.CreateObject("Sprays");
  for (int i = 0; i < kSprayCount; ++i) {
    Object* s = world.Instantiate(*t.spray, sprays);
    // The std::string in the middle is needed, since two C string pointers cannot be added.
    s->name = kSprayName + std::string("_") + std::to_string(i);
    // Sprays wait at the park position from the start, so an idle copy does not sit in the middle
    // of the field.
    s->SetPosition(Spray::kParkPosition);
  }
  for (int i = 0; i < kBladeSprayCount; ++i) {
    Object* s = world.Instantiate(*t.bladeSpray, sprays);
    s->name = kBladeSprayName + std::string("_") + std::to_string(i);
    s->SetPosition(SprayBalde::kParkPosition);
  }

  Object* boom = world.CreateObject("PoolEffects_DefilementBoom");
  boom->AddComponent<PoolEffects>()->effect = t.boom;

  // The HUD takes this pool as its scoresAdditive: it finds it by this name.
  Object* scores = world.CreateObject("ScoresAdditive");
  scores->AddComponent<PoolObjects>()->objectPool = t.score;

  // Passes the function and not its result, so the counts are taken whenever the section is asked
  // for.
  StateReport::AddSection("pools", PoolsAccount);
}

}  // namespace hm::content
