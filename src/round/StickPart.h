#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/render/AnimatorController.h"
#include "round/Stick.h"

namespace hm {

class ScriptManager;

/// One body part of a stickman: its kind, the launch kick toward a target
/// point, the blood of a cut, its mission counts, and the check that lets the
/// parts of a cut stickman fall through everything once they are low.
class StickPart final : public ComponentOf<StickPart> {
 public:
  static constexpr float kKickDelay = 0.1f;     ///< s after first activation
  static constexpr float kBlueKick = 2.1f;
  static constexpr float kRainKick = 0.01f;
  static constexpr float kCheckPeriod = 0.18f;  ///< s between falling checks
  static constexpr float kFallThroughY = -3.0f; ///< world y below which a cut part stops colliding

  bool isTouch = false;  ///< true after the first damage; mission counts happen only then

  /// Blood on a cut part (decal or splash) and the darkening of its stickman.
  void Slice();
  /// Blood decal on this part as the neighbour of a cut part; sign is -1 or 1.
  void BloodOnOtherStick(int32_t sign);
  /// The part's mission counts, once per part. Called by TouchDetect::Damage.
  void DetectPartSlice();
  /// One part's infection by the defilement blade, started on the blade: its bone overlay, an
  /// animator and the colour at once, its animation by kind 0.3 s later (controllers 0 arm,
  /// 1 torso, 2 leg, 3 head; the second torso segment is mirrored). Ends with the part.
  Routine Defilement(std::vector<std::shared_ptr<const AnimatorController>> controllers, Color color);
  /// Scaled seconds between an infection and its animation.
  static constexpr float kDefilementDelay = 0.3f;

  Stick GetStick() const { return stick; }
  /// Template set-up only.
  void SetStick(Stick kind) { stick = kind; }
  /// The template used by the defilement blade; none unless set on the template.
  const Handle<Object>& Bone() const { return bone; }
  void SetBone(Handle<Object> t) { bone = std::move(t); }
  /// The part this part's hinge joint connects to; none for the jointless part or before Start.
  StickPart* StickOther() const { return stickOther.Get(); }

  void Start() override;
  void Update() override;

 private:
  Routine Begin();
  void ImplementForce();
  Routine CheckPosition();
  ScriptManager* Controller() const;

  Stick stick = Stick::head;
  Handle<StickPart> stickOther;
  Handle<ScriptManager> sm;
  Handle<Object> bone;
};

}  // namespace hm
