#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hm {

/// The swing whooshes of the blade, made in code from filtered noise.
class BladeSounds {
 public:
  static constexpr int kSwings = 4;
  static constexpr int kFarts = 5;
  /// Four whoosh clips of 0.15 to 0.35 s, the same samples on every call and machine.
  /// Allocates: make them ahead of need and share them.
  static std::vector<std::shared_ptr<const AudioClip>> Swings();
  /// The whoosh of that index (0 .. kSwings - 1), as in Swings.
  static std::shared_ptr<const AudioClip> Swing(int index);
  /// The defilement blade's swings: five farts of 0.2 to 0.6 s, short puffs to a low rumble,
  /// kept soft (low-passed, peaks at 0.6) so a fast series at full volume never grates.
  static std::vector<std::shared_ptr<const AudioClip>> Farts();
  static std::shared_ptr<const AudioClip> Fart(int index);
  /// The loudest sample any fart reaches.
  static constexpr float kFartPeak = 0.6f;
};

}  // namespace hm
