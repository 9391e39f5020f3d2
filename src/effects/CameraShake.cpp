#include "effects/CameraShake.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace hm {

namespace {

// Two unrelated frequencies per axis read as a jolt, not a wobble; no random draw, so a
// seeded game plays the same with or without shakes.
constexpr float kFrequencyX = 47, kFrequencyY = 61;

}  // namespace

void CameraShake::Play() {
  if (!Playing()) rest = object().Position();
  left = seconds;
  lastSet = object().Position();
}

void CameraShake::Update() {
  if (!Playing()) return;
  if (object().Position() != lastSet) {
    left = 0;  // someone else moved the camera: theirs is the view now
    return;
  }
  left -= world().time.unscaledDeltaTime;
  if (left <= 0) {
    Settle();
    return;
  }
  const float t = seconds - left;
  const float fade = left / seconds;
  const Vec3 offset{amplitude * fade * std::sin(t * kFrequencyX), amplitude * fade * std::cos(t * kFrequencyY), 0};
  lastSet = rest + offset;
  object().SetPosition(lastSet);
}

// A shake cut short by the scene ending leaves no offset behind.
void CameraShake::OnDisable() {
  if (Playing() && object().Position() == lastSet) Settle();
  left = 0;
}

void CameraShake::Settle() {
  left = 0;
  object().SetPosition(rest);
  lastSet = rest;
}

}  // namespace hm
