#pragma once
#include <array>
#include <vector>

#include "effects/EffectsCam.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/AnimationCurve.h"

namespace hm {

/// The circular saw, parked outside the view until the HUD spends one: time
/// almost stops, the saw passes every uncut stickman in the height band while
/// the camera zooms to each, then time returns and their parts fly on faster,
/// falling through everything. The saw only marks them cut: it scores nothing.
class CircularSaw final : public ComponentOf<CircularSaw> {
 public:
  static constexpr int kParts = 11;
  /// A stickman is chosen when its child 2 lies strictly between these heights.
  static constexpr float kLowest = -7.1f;
  static constexpr float kHighest = 9.8f;
  static constexpr float kTimeScale = 0.048f;
  static constexpr float kFixedStep = 0.0009f;
  static constexpr float kHoldDrag = 18;      ///< the chosen hang almost still
  static constexpr float kReleaseDrag = 0.3f;
  static constexpr float kReleaseSpeed = 1.5f;///< times the velocity each part had at the start
  static constexpr float kPassTime = 0.039f;  ///< scaled s per stickman, about 0.8 s of real time
  static constexpr Vec3 kSawStart{5, 0, 0};   ///< where the saw starts, from the stickman
  static constexpr Vec3 kParked{88, 88, 0};
  static constexpr int kMoveFrames = 108;
  static constexpr float kMoveStep = 0.088f;  ///< units to the left per frame
  static constexpr Vec3 kZoomOffset{1.5f, 0, -10};
  static constexpr float kZoomSize = 2.8f;
  static constexpr int kCameraSteps = 9;      ///< curve read at 0 .. 8, then the camera lands
  static constexpr float kMessageTime = 1.8f;

  /// Roots of the stickmen chosen for the running attack, in the order found.
  std::vector<Handle<Object>> stickmans;
  /// The play field's side walls, entries 0 and 1; off during an attack.
  std::vector<Handle<Object>> walls;
  /// The main camera's normal place and size, restored after an attack: the play view at rest.
  Vec3 originPosCamera = EffectsCam::kRestPosition;
  float originSizeCamera = EffectsCam::kRestSize;
  /// Easing of the camera moves, read at the times 0 .. 8.
  AnimationCurve curve;
  /// Hidden while an attack runs.
  Handle<Object> btn_CircularSaw;
  /// The velocity of every part of every chosen stickman when the attack began.
  std::vector<std::array<Vec2, kParts>> forces;
  /// A visual child spun every frame while attacking, however slow time runs.
  Handle<Object> disk;
  float spinPerFrame = -24;  ///< degrees
  /// A splash left on each stickman the saw passes, by Game::colorBlood; look only, no cut.
  std::vector<Handle<Object>> bloods;

  /// Starts an attack, or gives the saw back with a message when nothing is in range.
  void Run();
  /// True from Run's slowing of time until the attack has let the stickmen go.
  bool Attacking() const { return attacking; }
  /// Attacks made in this run, for the state account.
  static int attacks;

  void Update() override;

 private:
  Routine Attack();
  Routine Move();
  Routine MoveCamera(Vec3 pos, float size);
  Routine SetText();
  void SetWalls(bool on);
  void PlaySound(bool on);
  void Splash(Object& root);

  bool attacking = false;
};

}  // namespace hm
