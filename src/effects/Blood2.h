#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hm {

/// A pooled blood decal: lent to a cut body part, it rides on the part for kStickTime
/// seconds and then goes home to the pool that made it.
class Blood2 final : public ComponentOf<Blood2> {
 public:
  /// Scaled seconds a lent decal stays on its part.
  static constexpr float kStickTime = 5.3f;

  /// Every registered decal in the order they first ran; emptied when a scene has loaded
  /// and by a colour change. Entries whose decal is gone are passed over.
  static std::vector<Handle<Object>> bloods;

  /// The decal's parent when it first ran (its PoolBlood object); it returns there.
  Handle<Object> parent;

  /// Activates the first decal not active in the scene and makes it a child of parent at
  /// posLocal with no local rotation; null when every decal is lent (the cut gets none).
  static Object* SpawnBlood(Object& parent, Vec3 posLocal);
  /// Forgets every decal; those in the scene stay but are never lent again.
  static void ClearBloods();

  void OnEnable() override;
  void Start() override;
  void OnSceneLoaded(int sceneIndex) override;

 private:
  Routine Active();
};

}  // namespace hm
