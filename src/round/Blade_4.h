#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/render/AnimatorController.h"
#include "round/Blade.h"

namespace hm {

/// The fourth shop blade, "Farter": cuts like the first blade, but with a chance of 4 in 11 a cut
/// infects the stickman instead. Its parts take the defilement colour and their bones, animate
/// 0.3 s later, and the body bursts apart one second after the cut; the player gets 5 points
/// more. Puffs of gas follow the finger, and its swings are farts.
class Blade_4 final : public ComponentOf<Blade_4, Blade> {
 public:
  static constexpr int32_t kCutsPerStickman = 1;
  /// A draw in 0..10 at or above this infects: 4 chances in 11.
  static constexpr int32_t kInfectFrom = 7;
  static constexpr int32_t kDrawEnd = 11;
  /// The stickman's parts slow down under this drag until they burst.
  static constexpr float kInfectedDrag = 8.0f;
  /// Scaled seconds from the infection to the burst.
  static constexpr float kBurstDelay = 1.0f;
  /// The burst's pusher pops this far below the hit part.
  static constexpr float kBurstDrop = 1.0f;
  /// Frames CameraMove waits before and (half as many) after its hold.
  static constexpr float kCameraFrames = 30.0f;
  static constexpr int32_t kBonus = 5;
  /// The bonus text shows this far to the right of the hit part, world units.
  static constexpr float kBonusOffsetX = 3.89f;
  /// Whole seconds the pool lends the bonus text.
  static constexpr int32_t kBonusLifetime = 3;
  /// Frames the bonus text takes to grow, and again to shrink.
  static constexpr int32_t kBonusSteps = 11;
  /// Scaled seconds the bonus text stays at full size.
  static constexpr float kBonusHold = 0.7f;
  /// The pooled effect played at the body of an infected stickman.
  static constexpr const char* kBoomEffect = "Defilement Boom";
  /// The template, loaded by name, that throws the burst pieces apart.
  static constexpr const char* kPusherTemplate = "Pusher";

  // Set on the blade template.
  /// Animations of an infected part by kind: 0 arm, 1 both torso segments, 2 leg, 3 head.
  std::vector<std::shared_ptr<const AnimatorController>> defilements;
  /// Entry 0 is the sprite colour of every infected part.
  std::vector<Color> colorDefilement;
  /// The burst shown at an infection, made as a child of the stickman's child 2.
  Handle<Object> boomDefilement;
  /// The swing sounds while this blade is in play.
  std::vector<std::shared_ptr<const AudioClip>> farts;

  /// Infections and bursts this blade has made (for the state account).
  int32_t infections = 0;
  int32_t bursts = 0;

  void Blade1(const std::vector<RaycastHit>& hit, int32_t i) override;
  /// Infects the stickman of the hit part: every part's own infection, drag, the burst shown at
  /// the body, the camera reset and the bonus, all as routines of this blade.
  void Defilement(Object& stick);
  /// Plays the pooled "Defilement Boom" at pos; nothing when every copy is busy.
  static void Effect(Vec3 pos);
  /// One second after an infection every part of the stickman comes loose and a pusher pops.
  Routine SlowMo(Handle<Object> stick);
  /// Adds the bonus and shows it as a floating text that grows, holds and shrinks.
  Routine ShowScore(Vec3 pos);

  void Start() override;

 protected:
  bool HasFirstHitStep() const override { return true; }
  void OnPress() override;
  void OnRelease() override;
};

}  // namespace hm
