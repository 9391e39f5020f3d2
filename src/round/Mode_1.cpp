/*
 * Keeps the score and picks launch targets through static members, so callers need no instance.
 * Awake records the live object for GetRandomPoint, Start zeroes the score, and AddScore depends
 * on HealthManager::health.
 */
#include "round/Mode_1.h"

#include "platform/core/Math.h"
#include "platform/core/StartValues.h"
#include "platform/core/World.h"
#include "progression/Game.h"
#include "round/HealthManager.h"

namespace hm {

int32_t Mode_1::score = 0;
Handle<Mode_1> Mode_1::Inst;

// A friend of Mode_1's, for its private instance.
struct Mode_1Statics {
  static bool Register() { return ResetToStartValues(Mode_1::score, Mode_1::Inst); }
};

namespace {
const bool registered = Mode_1Statics::Register();
}  // namespace

void Mode_1::Awake() { Inst = HandleOf<Mode_1>(); }

void Mode_1::Start() { score = 0; }

void Mode_1::AddScore(int32_t points) {
  if (HealthManager::health <= 0) return;
  score = SaturatingAdd(score, points);
}

Vec2 Mode_1::GetRandomPoint() {
  Mode_1* mode = Inst.Get();
  if (!mode || mode->IsDestroyed() || mode->targetPoints.empty()) return Game::CalculateTargetPoint();
  World& w = mode->world();
  // The upper bound is exclusive: 4 points give an index from 0 to 3. A listed point that is gone
  // falls back to the computed target too.
  int i = w.random.Range(0, static_cast<int>(mode->targetPoints.size()));
  Object* point = mode->targetPoints[static_cast<size_t>(i)].Get();
  if (!point) return Game::CalculateTargetPoint();
  return point->Position().xy();
}

}  // namespace hm
