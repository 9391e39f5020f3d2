#pragma once

#include <memory>
#include <vector>

#include "platform/core/Random.h"
#include "platform/render/Renderable.h"
#include "platform/render/Sprite.h"

namespace hm {

/// A value drawn evenly from [min, max] for each particle.
struct FloatRange {
  float min = 1;
  float max = 1;
  float Pick(Random& random) const { return min == max ? min : random.Range(min, max); }
};

/// `count` particles at once, `time` seconds into each cycle.
struct ParticleBurst {
  float time = 0;  ///< seconds from the start of the cycle, below the duration
  int count = 10;
};

enum class ParticleShape {
  Circle,  ///< from anywhere inside the radius, flying outwards
  Cone,    ///< from a base `radius` wide across `direction`, up to `coneAngle` off it
};

/// How a particle system emits and how its particles live. World units and seconds.
struct ParticleSettings {
  float duration = 5;        ///< seconds per cycle
  bool looping = true;       ///< off: stops emitting after one cycle
  FloatRange startLifetime{5, 5};
  FloatRange startSpeed{5, 5};     ///< world units per second
  FloatRange startSize{1, 1};      ///< world units: the height of the particle
  Color startColor = Color::White();
  Color lifetimeColorFrom = Color::White();  ///< multiplied with startColor at birth...
  Color lifetimeColorTo = Color::White();    ///< ...fading to this at death (alpha 0: fade out)
  float gravityModifier = 0;       ///< times the world's gravity, 9.81 downwards
  float rateOverTime = 10;         ///< particles per second
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  float radius = 1;                ///< world units, at the object's scale
  float coneAngle = 25;            ///< degrees either side of `direction`
  Vec2 direction{0, 1};            ///< in the object's axes
  bool playOnAwake = true;         ///< plays whenever the object becomes active
  bool worldSpace = true;          ///< off: live particles move with the object
  int maxParticles = 1000;
  std::shared_ptr<const Sprite> sprite;  ///< none: plain squares of the particle's colour
};

/// Emits and simulates simple sprite particles in Update, with the scaled frame time and the
/// world's random source, so a seeded world replays the same particles.
class ParticleSystem final : public ComponentOf<ParticleSystem, Renderable> {
 public:
  struct Particle {
    Vec2 position;   ///< world units; the object's local space when not worldSpace
    Vec2 velocity;   ///< units per second, in the same space
    float age = 0;   ///< seconds
    float lifetime = 1;
    float size = 1;
    Color color = Color::White();
  };

  ParticleSettings settings;

  /// Starts emitting from the start of a cycle; does nothing while already playing.
  void Play();
  /// Stops emitting; live particles finish their lives.
  void Stop();
  /// Removes every live particle; emission goes on if playing.
  void Clear();
  /// Emits `count` particles now, playing or not, up to maxParticles.
  void Emit(int count);
  /// Emitting (playing and not stopped, and within the cycle when not looping).
  bool IsPlaying() const { return playing_; }
  /// Emitting or still showing particles.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  const std::vector<Particle>& Particles() const { return particles_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Draw(Renderer& renderer, const View& view) const override;

 private:
  void Age(float dt);
  void Emission(float dt);
  void EmitOne();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0;   ///< seconds into the current cycle
  float emitDebt_ = 0;    ///< fraction of a particle owed to rateOverTime
};

}  // namespace hm
