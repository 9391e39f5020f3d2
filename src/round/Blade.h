#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/RaycastHit.h"

namespace hm {

/// Base of every blade: follows the pointer while it is held, drops a trail marker
/// each frame and cuts the stickman parts on a ray between the two newest markers.
/// The variants decide what a cut does (Blade1) and how the trail step differs.
class Blade : public Component {
 public:
  /// Ray length over the length of the current trail segment, for most blades.
  static constexpr float kRayFactor = 1.8f;
  /// Depth in front of the main camera at which the pointer is put into the world.
  static constexpr float kPointerDepth = 10.0f;
  /// Sprite colour of a part cut by the blades that tint.
  static constexpr Color kCutTint{0.9f, 0.0f, 0.0f, 1.0f};

  /// One blood-slice template per blood colour, indexed by Game::colorBlood.
  std::vector<Handle<Object>> bloodSlice;
  /// The trail marker template (carries Circle). Set on the blade template.
  Handle<Object> circle;
  /// The pusher template (carries Pusher and a push field), placed at every cut.
  Handle<Object> pusher;

  /// Plays the first idle slice sound, spray and blade spray at posSpray; a pool
  /// with nothing idle plays nothing. The slice sound's routine belongs to the blade.
  void Effects(Vec3 posSpray);
  /// What a cut does to the part of hit[i], tagged "MEAT" and a direct child of a
  /// stickman root. Called only by the blade's own trail step.
  virtual void Blade1(const std::vector<RaycastHit>& hit, int32_t i) = 0;

  /// The older and newer marker between which the last ray was cast; none when idle.
  Object* OldPoint() const { return oldPoint.Get(); }
  Object* NewPoint() const { return newPoint.Get(); }

  /// The trail step.
  void Update() override;

 protected:
  Blade() = default;
  Blade(const Blade& o) : Component(o), bloodSlice(o.bloodSlice), circle(o.circle), pusher(o.pusher) {}

  /// Ray length over segment length for this variant.
  virtual float RayFactor() const { return kRayFactor; }
  /// Whether the nearest "MEAT" hit gets a blood slice, Slice and OnHit first.
  virtual bool HasFirstHitStep() const { return false; }
  /// What happens to one hit still tagged "MEAT": by default the cut response,
  /// one Damage and the stickman marked sliced.
  virtual void PerHit(const std::vector<RaycastHit>& hit, int32_t i);
  /// The primary button went down this frame, before anything else of the step.
  virtual void OnPress() {}
  /// The primary button went up this frame, after the trail was dropped.
  virtual void OnRelease() {}

  // --- pieces the cut responses are made of, each for hit[i]
  /// Frees the part from its neighbour: its own hinge joint, else child 1's.
  void DetachStep(const RaycastHit& hit);
  /// A pusher at the hit point, no rotation.
  void PlacePusher(const RaycastHit& hit);
  /// The blood slice of the chosen colour at the hit point, turned along the swipe.
  void PlaceBloodSlice(const RaycastHit& hit);
  static void Tint(const RaycastHit& hit);
  /// Effects at the hit point with z 0.
  void EffectsAt(const RaycastHit& hit) { Effects(Vec3{hit.point, 0}); }
  /// The cut of the blades that count cuts: detach, count and mark up to `limit`, push, effects.
  void CountedCut(const RaycastHit& hit, int32_t limit) {
    DetachStep(hit);
    CountAndMark(*hit.object, limit);
    PlacePusher(hit);
    EffectsAt(hit);
  }
  static void MarkPart(Object& part);
  /// Every direct child of the part's stickman, in index order.
  static void MarkStickman(Object& part);
  /// Adds one to the stickman's countSlice; when it reaches limit the whole stickman
  /// is marked, else only the part.
  static void CountAndMark(Object& part, int32_t limit);
  /// Damage on the part's TouchDetect.
  static void Damage(Object& part);
  static void SetSliced(Object& part);
  static void OnHit(Object& part);
  /// Unsigned angle in degrees (0..180) between +x and oldPoint - newPoint.
  float SwipeAngle() const;

 private:
  void FirstHitStep(const std::vector<RaycastHit>& hits);
  void Track(Vec3 pointerWorld);
  /// The latest cast's hits, kept between frames.
  std::vector<RaycastHit> rayHits;

  Handle<Object> oldPoint;
  Handle<Object> newPoint;
  bool warnedNoCamera = false;
  bool warnedNoMarker = false;
};

}  // namespace hm
