/*
 * Plays one randomly drawn cut sound per request and counts as busy for a moment. Start finds the
 * audio source and enters the component in the shared slices list. PlaySlice is a routine its
 * caller starts, and FixedUpdate sets the pitch while the pointer is held.
 */
#include "effects/SoundSlice.h"

#include <cstdio>

#include "effects/SlowMotionPitch.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/StartValues.h"
#include "platform/core/World.h"
#include "platform/core/Log.h"

namespace hm {

std::vector<Handle<SoundSlice>> SoundSlice::slices;

namespace {
const bool registered = ResetToStartValues(SoundSlice::slices);
}  // namespace

void SoundSlice::TakeSource() {
  if (auto* s = GetComponent<AudioSource>()) source = s->HandleOf<AudioSource>();
}

void SoundSlice::Start() {
  TakeSource();
  slices.push_back(HandleOf<SoundSlice>());
}

Routine SoundSlice::PlaySlice() {
  if (!source) TakeSource();
  AudioSource* s = source.Get();
  if (!s || swings.empty()) {
    Warn("SoundSlice: %s, nothing to play", s ? "no clips set" : "no audio source");
    co_return;
  }
  // Relies on Range leaving out its upper bound: with 3 clips, k is 0, 1 or 2.
  const int k = world().random.Range(0, static_cast<int>(swings.size()));
  s->clip = swings[static_cast<size_t>(k)];
  s->Play();
  // Set ahead of the first wait, so it already holds when the routine first suspends.
  use = true;
  co_await WaitSeconds(kBusyTime);
  use = false;
}

void SoundSlice::FixedUpdate() {
  // Only while cutting: a released pointer leaves the pitch where the last swipe put it.
  if (!world().input.GetMouseButton(0)) return;
  if (AudioSource* s = source.Get())
    s->SetPitch(SlowMotionPitch::For(world().time.timeScale, kNormalPitch, kSlowPitch));
}

void SoundSlice::OnSceneLoaded(int sceneIndex) { slices.clear(); }

}  // namespace hm
