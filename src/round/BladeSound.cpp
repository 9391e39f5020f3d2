/*
 * Turns pointer speed into swing sounds. Start launches a routine that finds the audio source and
 * the blade and sets the speed threshold. FixedUpdate compares the mouse movement with that
 * threshold, and the playing flag, cleared by a second routine, keeps swings apart.
 */
#include "round/BladeSound.h"

#include "effects/SlowMotionPitch.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "round/Blade.h"

namespace hm {

void BladeSound::Start() { StartRoutine(SetUp()); }

Routine BladeSound::SetUp() {
  if (auto* source = GetComponent<AudioSource>()) audio = source->HandleOf<AudioSource>();
  // The HUD makes the blade in the first frame of the game; a frame later it exists.
  co_await NextFrame();
  if (auto* live = world().FindObjectOfType<Blade>()) blade = live->HandleOf<Blade>();
  // A screen 1080 pixels wide gives 1080 / 438, about 2.47. Until this line has run the threshold
  // is 0, so any movement while held counts as a swing.
  needForceSlice =
      static_cast<float>(RenderSystem::Of(world()).screen.width) / kScreenWidthPerSpeed;
}

void BladeSound::FixedUpdate() {
  const World& w = world();
  if (!w.input.GetMouseButton(0)) return;
  AudioSource* source = audio.Get();
  if (source) source->SetPitch(SlowMotionPitch::For(w.time.timeScale, kNormalPitch, kSlowPitch));
  const float speed = Vec2{w.input.GetAxis("Mouse X"), w.input.GetAxis("Mouse Y")}.Length();
  if (speed <= needForceSlice || playing) return;
  if (Blade* b = blade.Get()) object().SetPosition(b->object().Position());
  playing = true;
  if (source && !swings.empty()) {
    source->clip = swings[static_cast<size_t>(world().random.Range(0, static_cast<int>(swings.size())))];
    source->Play();
  }
  StartRoutine(SetPlaying());
}

Routine BladeSound::SetPlaying() {
  co_await WaitSeconds(kLockTime);
  playing = false;
}

}  // namespace hm
