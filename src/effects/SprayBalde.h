#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace hm {

class Animation;

/// A pooled flash of the blade, played just behind the blood spray of a cut; keeps
/// its sprite's own colour.
class SprayBalde final : public ComponentOf<SprayBalde> {
 public:
  /// Scaled seconds a flash stays at the cut before it is parked.
  static constexpr float kPlayTime = 0.1f;
  /// Added to the cut's z, so the flash sits behind the blood spray.
  static constexpr float kDepthOffset = 3;
  /// Where an idle flash waits, well outside the view.
  static constexpr Vec3 kParkPosition{88, 0, 0};

  /// Every registered blade spray; emptied when a scene has loaded. Gone entries test as none.
  static std::vector<Handle<SprayBalde>> spraysBlade;

  /// True while the flash plays.
  bool use = false;
  /// The animation on this object, taken at the first activation.
  Handle<Animation> animation;

  /// Moves to posSpray raised by kDepthOffset in z and plays; use is true when this returns.
  void PLay(Vec3 posSpray);

  void Start() override;
  void OnSceneLoaded(int sceneIndex) override;

 private:
  Routine SetUse();
};

}  // namespace hm
