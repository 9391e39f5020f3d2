#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipMaking.h"

namespace hm {

/// The screams of big heads and the wet sounds of cuts, made in code.
class EffectSounds {
 public:
  static constexpr int kScreams = 4;
  static constexpr int kSlices = 3;
  /// The scream of that face (0 .. kScreams - 1), 0.9 to 1.4 s, null for another index.
  /// The same samples on every call and machine. Allocates, a few milliseconds each: make them
  /// ahead of need and share them (SoundClips does).
  static std::shared_ptr<const AudioClip> Scream(int face);
  /// One of three wet, short cuts of 0.12 to 0.2 s; same guarantees as Scream.
  static std::shared_ptr<const AudioClip> Slice(int index);
  /// The low thud of a lost life, 0.4 s; same guarantees as Scream.
  static std::shared_ptr<const AudioClip> LostLife();
  /// The circular saw's whirr, 2 s, looped while it spins; same guarantees as Scream.
  static std::shared_ptr<const AudioClip> Saw();
  /// Scream and Saw a stretch of their synthesis at a time (a fraction of a millisecond each),
  /// for making them across frames: the same samples.
  static ClipMaking ScreamMaking(int face);
  static ClipMaking SawMaking();
};

}  // namespace hm
