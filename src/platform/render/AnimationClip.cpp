/*
 * Turns a clip time into changes on an object tree. WrapTime folds elapsed play time into the
 * clip, IsOver tells when a Once clip has ended, and Sample writes every curve value and picture
 * at the time it is given. Sample does not wrap, so callers pass it a time that is already folded.
 */
#include "platform/render/AnimationClip.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/render/PictureTarget.h"

namespace hm {

namespace {

Object* Target(Object& root, const std::string& path) { return path.empty() ? &root : root.Find(path); }

void SetChannel(Object& target, AnimatedProperty property, float value) {
  auto* picture = target.GetComponent<PictureTarget>();
  if (!picture) return;
  Color c = picture->PictureColor();
  switch (property) {
    case AnimatedProperty::ColorR: c.r = value; break;
    case AnimatedProperty::ColorG: c.g = value; break;
    case AnimatedProperty::ColorB: c.b = value; break;
    default: c.a = value; break;
  }
  picture->SetPictureColor(c);
}

void Apply(Object& target, AnimatedProperty property, float value) {
  // Each curve drives one component, so the others are read back and written unchanged; PositionX
  // and PositionY curves can then share a target.
  Vec3 p = target.LocalPosition();
  Vec2 s = target.LocalScale();
  switch (property) {
    case AnimatedProperty::PositionX: target.SetLocalPosition({value, p.y, p.z}); break;
    case AnimatedProperty::PositionY: target.SetLocalPosition({p.x, value, p.z}); break;
    case AnimatedProperty::ScaleX: target.SetLocalScale({value, s.y}); break;
    case AnimatedProperty::ScaleY: target.SetLocalScale({s.x, value}); break;
    case AnimatedProperty::RotationZ: target.SetLocalRotation(value); break;
    default: SetChannel(target, property, value); break;
  }
}

}  // namespace

AnimationClip& AnimationClip::AddCurve(AnimatedProperty property, AnimationCurve curve,
                                       std::string path) {
  curves.push_back({std::move(path), property, std::move(curve)});
  return *this;
}

AnimationClip& AnimationClip::AddSprites(std::vector<SpriteKey> keys, std::string path) {
  sprites.push_back({std::move(path), std::move(keys)});
  return *this;
}

float AnimationClip::WrapTime(float elapsed) const {
  // Keeps fmod from dividing by zero, which would give NaN.
  if (!(length > 0)) return 0.0f;
  elapsed = std::max(elapsed, 0.0f);
  switch (wrapMode) {
    case WrapMode::Loop:
      return std::fmod(elapsed, length);
    case WrapMode::PingPong: {
      // One round trip lasts twice the length: with length 2, elapsed 3 gives t = 3 and returns 4
      // - 3 = 1, on the way back.
      const float t = std::fmod(elapsed, 2.0f * length);
      return t <= length ? t : 2.0f * length - t;
    }
    case WrapMode::Once:
    case WrapMode::ClampForever:
      break;
  }
  return std::min(elapsed, length);
}

bool AnimationClip::IsOver(float elapsed) const {
  // With length 0 this already holds at elapsed 0.
  return wrapMode == WrapMode::Once && !(elapsed < length);
}

void AnimationClip::Sample(Object& root, float time) const {
  for (const CurveBinding& b : curves)
    if (Object* target = Target(root, b.path)) Apply(*target, b.property, b.curve.Evaluate(time));
  for (const SpriteBinding& b : sprites) {
    Object* target = Target(root, b.path);
    auto* picture = target ? target->GetComponent<PictureTarget>() : nullptr;
    if (!picture || b.keys.empty()) continue;
    // Before the first key's time the first picture shows; after that the last key in the list
    // that is not later than time wins, hence the need for time order.
    const SpriteKey* shown = &b.keys.front();
    for (const SpriteKey& k : b.keys)
      if (k.time <= time) shown = &k;
    picture->SetPictureSprite(shown->sprite);
  }
}

}  // namespace hm
