/*
 * Holds at most one mixer voice by its id, 0 meaning none. Without a mixer, the setters still
 * store their values for a later Play.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Mixer.h"

namespace hm {

Mixer* AudioSource::mixer = nullptr;

void AudioSource::Awake() {
  voice_ = 0;  // a copy from a template must not steer the original's voice
  if (playOnAwake) Play();
}

void AudioSource::Play() {
  // Stops the old voice before its id is overwritten and lost.
  Stop();
  if (mixer && clip) voice_ = mixer->Play(clip, volume, pitch, loop);
}

void AudioSource::Stop() {
  if (mixer && voice_) mixer->Stop(voice_);
  voice_ = 0;
}

bool AudioSource::IsPlaying() const { return mixer && voice_ && mixer->IsPlaying(voice_); }

void AudioSource::SetPitch(float p) {
  pitch = p;
  if (mixer && voice_) mixer->SetPitch(voice_, p);
}

void AudioSource::SetVolume(float v) {
  volume = v;
  if (mixer && voice_) mixer->SetVolume(voice_, v);
}

}  // namespace hm
