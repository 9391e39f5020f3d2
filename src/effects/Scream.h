#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"

namespace hm {

/// A pooled scream sound.
class Scream final : public ComponentOf<Scream> {
 public:
  /// The pool, filled by its members when they first become active.
  static std::vector<Handle<Scream>> screams;
  bool use = false;  ///< busy for 1.8 s after SetClip

  /// Plays scream clip i attached to parent.
  void SetClip(int i, Object* parent) {}
};

}  // namespace hm
