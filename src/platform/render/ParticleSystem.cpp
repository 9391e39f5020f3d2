/*
 * Simulates short-lived particles in one vector, which Age moves and prunes, Emission fills and
 * Draw reads. Emission walks the frame's time through the cycle, firing bursts and turning the
 * rate into whole particles. EmitOne is the one place that adds a particle, so the maxParticles
 * limit holds for bursts, the rate and direct Emit calls alike.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace hm {

namespace {
constexpr float kGravity = 9.81f;
/// Keeps a tiny duration from spinning the cycle loop for ever within one frame.
constexpr float kShortestCycle = 1e-3f;
// Time left after this many finished cycles is dropped: at the shortest cycle, a frame emits for
// at most 0.064 seconds.
constexpr int kMostCyclesPerFrame = 64;
}  // namespace

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::OnEnable() {
  if (settings.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  // Clearing as well means that enabling the object again starts without old particles.
  Stop();
  Clear();
}

void ParticleSystem::Update() {
  const float dt = world().time.deltaTime;
  if (!(dt > 0)) return;
  // Ageing comes first so that new particles are drawn at their starting point with age 0.
  Age(dt);
  Emission(dt);
}

void ParticleSystem::Age(float dt) {
  const Vec2 fall{0, -kGravity * settings.gravityModifier * dt};
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so this frame's fall already counts in the move.
    p.velocity += fall;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Emission(float dt) {
  const float duration = std::max(settings.duration, kShortestCycle);
  for (int cycles = 0; playing_ && dt > 0 && cycles < kMostCyclesPerFrame;) {
    // The step stops at the cycle's end, and the loop spends the rest of dt in the next cycle. If
    // duration was lowered below cycleTime_, the step is 0 and the cycle simply ends.
    const float step = std::clamp(duration - cycleTime_, 0.0f, dt);
    const float end = cycleTime_ + step;
    // The interval includes its start but not its end, so a burst on the boundary of two steps
    // fires once, and one at time 0 fires in the first step.
    for (const ParticleBurst& b : settings.bursts)
      if (b.time >= cycleTime_ && b.time < end) Emit(b.count);
    emitDebt_ += std::max(settings.rateOverTime, 0.0f) * step;
    // Only whole particles are emitted and the fraction carries over: rate 50 over 0.03 seconds
    // owes 1.5, so one is emitted and 0.5 stays. The limit also keeps a huge debt from overflowing
    // the int.
    const int owed = static_cast<int>(std::min(emitDebt_, static_cast<float>(settings.maxParticles)));
    emitDebt_ -= static_cast<float>(owed);
    Emit(owed);
    cycleTime_ = end;
    dt -= step;
    if (cycleTime_ >= duration) {
      cycleTime_ = 0;
      ++cycles;
      if (!settings.looping) playing_ = false;
    }
  }
}

void ParticleSystem::EmitOne() {
  if (ParticleCount() >= settings.maxParticles) return;
  // The order of the draws below is part of a seeded replay; reordering them changes every later
  // particle.
  Random& random = world().random;
  const ParticleSettings& s = settings;
  Vec2 where, heading;
  if (s.shape == ParticleShape::Circle) {
    where = random.InsideUnitCircle() * s.radius;
    heading = where.Normalized();
    // A particle at the exact centre has no outward direction, so it gets a random one.
    if (heading.SqrLength() == 0) heading = Vec2{1, 0}.Rotated(random.Range(0.0f, 360.0f));
  } else {
    const Vec2 axis = s.direction.SqrLength() > 0 ? s.direction.Normalized() : Vec2{0, 1};
    where = Vec2{-axis.y, axis.x} * random.Range(-s.radius, s.radius);
    heading = axis.Rotated(random.Range(-s.coneAngle, s.coneAngle));
  }
  Particle p;
  const float speed = s.startSpeed.Pick(random);
  p.lifetime = std::max(s.startLifetime.Pick(random), 0.0f);
  p.size = s.startSize.Pick(random);
  p.color = s.startColor;
  if (s.worldSpace) {
    const Affine toWorld = object().LocalToWorld();
    p.position = toWorld.Apply(where);
    // Velocity takes the object's rotation but not its scale, while the position takes the full
    // transform.
    p.velocity = heading.Rotated(object().Rotation()) * speed;
  } else {
    p.position = where;
    p.velocity = heading * speed;
  }
  particles_.push_back(p);
}

void ParticleSystem::Draw(Renderer& renderer, const View& view) const {
  if (particles_.empty()) return;
  const Sprite* sprite = settings.sprite.get();
  const TextureId texture = sprite ? sprite->Texture() : 0;
  // A sprite without a texture draws nothing rather than falling back to squares.
  if (sprite && texture == 0) return;
  const float aspect = sprite && sprite->height > 0 ? static_cast<float>(sprite->width) / sprite->height : 1.0f;
  const Affine toWorld = settings.worldSpace ? Affine{} : object().LocalToWorld();
  const float k = view.PixelsPerUnit();
  for (const Particle& p : particles_) {
    // A zero lifetime counts as fully aged, which avoids dividing by zero.
    const float life = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
    const Color tint = p.color * Color::Lerp(settings.lifetimeColorFrom, settings.lifetimeColorTo, life);
    const Vec2 at = view.WorldToPixels(toWorld.Apply(p.position));
    const float w = p.size * aspect * k, h = p.size * k;
    if (sprite)
      renderer.DrawTexture(texture, at.x, at.y, w, h, 0.0f, tint);
    else
      renderer.FillRect({at.x - w * 0.5f, at.y - h * 0.5f, w, h}, tint);
  }
}

}  // namespace hm
