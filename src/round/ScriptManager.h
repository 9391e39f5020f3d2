#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Sprite.h"

namespace hm {

/// The controller on a stickman's root. Its direct children are the 11 body
/// parts (child 0 the head, child 1 the part that breaks off when the jointless
/// part is cut, child 2 the part that stands for the stickman's position).
/// Lives 16.8 s of scaled time (23 s for a ghost), cut or not.
class ScriptManager final : public ComponentOf<ScriptManager> {
 public:
  static constexpr float kFirstPhase = 8.0f;       ///< s from creation to the blue/rain release
  static constexpr float kRestOfLife = 8.8f;       ///< s after the first phase, ordinary stickmen
  static constexpr float kRestOfLifeGhost = 15.0f; ///< s after the first phase, ghosts
  static constexpr float kSlowMoScale = 0.3f;
  static constexpr float kSlowMoStep = 0.005f;     ///< s of fixed step during slow motion
  static constexpr float kSlowMoLength = 1.0f;     ///< s of scaled time
  static constexpr float kSlowMoPointerSpeed = 5.3f; ///< length of ("Mouse X", "Mouse Y") above which a cut may slow time
  static constexpr float kBigHeadGrowth = 1.1f;    ///< added to each local scale component of the head
  static constexpr float kBigHeadTime = 1.3f;      ///< s the big head lasts
  static constexpr Color kDarkened{0.15f, 0.15f, 0.15f, 1};
  static constexpr float kWaveDelay = 1.7f;        ///< s from a blue stickman's cut to its wave's first spawner
  static constexpr float kWaveStep = 0.2f;         ///< s between the steps of a wave

  bool isBlue = false;   ///< its first cut calls a wave; no big head, no darkening; 2.1x kicks
  bool isGhost = false;  ///< lives 23 s; no big head, no darkening; floats up when damaged
  /// Blood splash templates indexed by Game::colorBlood (0 or 1).
  std::vector<Handle<Object>> bloodHit;
  bool isRain = false;   ///< set right after creation by the ghosts' rise; 0.01x kicks
  int32_t countSlice = 0;///< cuts made by the blades that count cuts
  bool sliced = false;   ///< set by every cutter, never cleared
  /// World height below which a falling stickman has left the field for good: under the lose
  /// zone and out of every view. Once all its parts are below it and none rises, its bodies
  /// leave the physics (out of Box2D's broad phase) until it is destroyed. Ghosts and the
  /// ghosts' rain, which can be moved back up, never leave. Far below by default: never.
  float goneBelow = -1e9f;

  /// Puts the parts on the layer "SLICED" unless already sliced. Called by the blade's trail.
  void OnHit();
  /// Darkens every part and shows its "Sliced" overlay; nothing for blue and ghost stickmen.
  void EnableBlur();
  /// One second of scaled time at time scale 0.3 / fixed step 0.005 s, then 1 / 0.02 s.
  Routine SlowMo();

  /// Linear drag given to every rigid body of the stickman when it first becomes active.
  float Drag() const { return drag; }
  void SetDrag(float value) { drag = value; }
  /// The big-head faces; at least one for stickmen that can get a big head.
  const std::vector<std::shared_ptr<const Sprite>>& Ebals() const { return ebals; }
  void SetEbals(std::vector<std::shared_ptr<const Sprite>> faces) { ebals = std::move(faces); }
  /// True once the first-cut reaction has run.
  bool Reacted() const { return helper; }
  /// True once the stickman has left the field for good and its bodies the physics.
  bool Parked() const { return parked; }

  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  Routine Life();
  Routine BigHead();
  Routine EnableSpawners();
  Routine GlowBtnSaw(Handle<Object> btn);
  /// The first wave ever shows the saw button with its glow and stores that it was shown.
  void RevealSawButton();
  Routine CheckHealth();
  void SwitchLayerMask();
  void FirstCutReaction();
  /// Takes the bodies out of the physics once every part is below goneBelow, falling.
  void ParkIfGone();

  float drag = 0;
  std::vector<std::shared_ptr<const Sprite>> ebals;
  bool helper = false;
  /// A slow motion of this stickman is under way; its time setting carries settingsVersion slowMoVersion.
  bool slowMoRunning = false;
  uint64_t slowMoVersion = 0;
  /// The parts' bodies, taken when the stickman starts.
  std::vector<Handle<RigidBody>> bodies;
  bool parked = false;
  int parkCheck = 0;
};

}  // namespace hm
