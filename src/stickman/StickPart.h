#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "stickman/Stick.h"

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
