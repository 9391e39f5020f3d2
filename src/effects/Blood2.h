#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hm {

/// A pooled blood decal.
class Blood2 final : public ComponentOf<Blood2> {
 public:
  /// The pool of decals, filled by its members when they first become active.
  static std::vector<Handle<Object>> bloods;

  /// Takes the first inactive decal, makes it a child of parent at posLocal
  /// with no local rotation and activates it; null when every decal is in use.
  static Object* SpawnBlood(Object& parent, Vec3 posLocal);
};

}  // namespace hm
