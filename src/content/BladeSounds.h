#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hm {

/// The swing whooshes of the blade, made in code from filtered noise.
class BladeSounds {
 public:
  /// Four whoosh clips of 0.15 to 0.35 s, the same samples on every call and machine.
  /// Allocates: call once at load time and share the result.
  static std::vector<std::shared_ptr<const AudioClip>> Swings();
};

}  // namespace hm
