#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hm {

/// The screams of big heads and the wet sounds of cuts, made in code.
class EffectSounds {
 public:
  /// Four screams of 0.9 to 1.4 s, one per face of the stickman, in face order.
  /// The same samples on every call and machine. Allocates: call once at load time.
  static std::vector<std::shared_ptr<const AudioClip>> Screams();
  /// Three wet, short cuts of 0.12 to 0.2 s; same guarantees as Screams.
  static std::vector<std::shared_ptr<const AudioClip>> Slices();
  /// The low thud of a lost life, 0.4 s; same guarantees as Screams.
  static std::shared_ptr<const AudioClip> LostLife();
};

}  // namespace hm
