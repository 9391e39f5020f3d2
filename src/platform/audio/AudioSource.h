#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace hm {

class Mixer;

/// Plays one clip at a time through the shared mixer. With no mixer the game is
/// silent but IsPlaying still reports false, so game logic never waits on sound.
class AudioSource final : public ComponentOf<AudioSource> {
 public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1;  ///< linear gain, 0..4
  float pitch = 1;   ///< speed ratio; 0.5 is an octave down
  bool loop = false;
  bool playOnAwake = false;

  /// Starts the clip from its beginning, stopping what this source played before.
  void Play();
  void Stop();
  bool IsPlaying() const;
  /// Changes the pitch of the sound already playing, too.
  void SetPitch(float p);
  void SetVolume(float v);

  void Awake() override;
  void OnDisable() override { Stop(); }

  /// The mixer every source plays through; set by the application, null means silent.
  static Mixer* mixer;

 private:
  int voice_ = 0;
};

}  // namespace hm
