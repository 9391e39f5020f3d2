#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace hm {

class Animation;

/// A pooled spray of blood in the chosen colour, played at the point of a cut.
class Spray final : public ComponentOf<Spray> {
 public:
  /// Scaled seconds a spray stays at the cut before it is parked.
  static constexpr float kPlayTime = 0.17f;
  /// Where an idle spray waits, well outside the view.
  static constexpr Vec3 kParkPosition{88, 0, 0};

  /// Every registered spray; emptied when a scene has loaded. Gone entries test as none.
  static std::vector<Handle<Spray>> sprays;

  /// True while the spray plays.
  bool use = false;
  /// The sprite colour for each blood colour, indexed by Game::colorBlood.
  std::vector<Color> color;
  /// The animation on this object, taken at the first activation.
  Handle<Animation> animation;

  /// Moves to posSpray (world) and plays; use is true when this returns.
  void PLay(Vec3 posSpray);
  /// Gives the sprite the colour of Game::colorBlood; an index outside color logs and keeps it.
  void SetColor();

  void Start() override;
  void Update() override;
  void OnSceneLoaded(int sceneIndex) override;

 private:
  Routine SetUse();
  void PlayAnimation();
};

}  // namespace hm
