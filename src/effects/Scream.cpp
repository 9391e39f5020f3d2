/*
 * Plays a scream clip while attached to a given object. Start enters the component in the shared
 * screams list. SetClip checks its input before it changes anything, then attaches, plays and
 * turns busy, and the SetUse routine ends this after kBusyTime. Meanwhile FixedUpdate keeps the
 * pitch in step with the time scale.
 */
#include "effects/Scream.h"

#include <cstdio>

#include "effects/SlowMotionPitch.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/StartValues.h"
#include "platform/core/World.h"
#include "platform/core/Log.h"

namespace hm {

std::vector<Handle<Scream>> Scream::screams;

namespace {
const bool registered = ResetToStartValues(Scream::screams);
}  // namespace

void Scream::Start() {
  screams.push_back(HandleOf<Scream>());
  if (auto* source = GetComponent<AudioSource>()) audio = source->HandleOf<AudioSource>();
}

void Scream::SetClip(int32_t i, Object* parent) {
  if (IsDestroyed()) {
    Warn("Scream: a destroyed scream was asked to play");
    return;
  }
  if (!parent || parent->IsDestroyed()) {
    Warn("Scream: no live object to attach the scream to");
    return;
  }
  // With 4 clips, 0 to 3 pass; an empty list refuses every index.
  if (i < 0 || static_cast<size_t>(i) >= screamClips.size()) {
    Warn("Scream: clip %d asked for, %zu clips set", static_cast<int>(i), screamClips.size());
    return;
  }
  Object& self = object();
  self.SetParent(parent);
  self.SetPosition(Vec3{0, 0, 0});
  if (AudioSource* source = audio.Get()) {
    source->clip = screamClips[static_cast<size_t>(i)];
    source->Play();
  }
  use = true;
  StartRoutine(SetUse());
}

Routine Scream::SetUse() {
  co_await WaitSeconds(kBusyTime);
  use = false;
  // Detached before parking, so an idle scream no longer shares the fate of the object it rode on.
  object().SetParent(nullptr);
  object().SetPosition(kParkPosition);
}

void Scream::FixedUpdate() {
  if (!use) return;
  if (AudioSource* source = audio.Get())
    source->SetPitch(SlowMotionPitch::For(world().time.timeScale, kNormalPitch, kSlowPitch));
}

void Scream::OnSceneLoaded(int sceneIndex) { screams.clear(); }

}  // namespace hm
