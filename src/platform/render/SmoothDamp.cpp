/*
 * Eases a number or a vector toward a target with a damped spring, keeping the speed in the
 * caller's velocity between calls. Both versions limit the distance, take one decayed step and
 * land on the goal if they passed it.
 */
#include "platform/render/SmoothDamp.h"

namespace hm {

namespace {
constexpr float kShortestSmoothTime = 1e-4f;

/// The spring's decay over one step: a cheap, closely matching stand-in for exp(-x).
float Decay(float x) { return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x); }
}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                 float maxSpeed, float deltaTime) {
  if (!(deltaTime > 0)) return current;
  // The floor keeps omega finite, and keeps an infinite maxSpeed from being multiplied by zero
  // below.
  smoothTime = std::max(kShortestSmoothTime, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float decay = Decay(omega * deltaTime);
  const float maxChange = maxSpeed * smoothTime;
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float goal = target;
  // The spring aims at a nearer target when the distance was limited: from 0 to 10 with maxSpeed 4
  // and smoothTime 0.5, change is -2 and the target becomes 2. The real one stays in goal for the
  // overshoot test.
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // True when a rising value ends above the goal, or a falling one at or below it.
  if ((goal - current > 0) == (out > goal)) {
    out = goal;
    velocity = 0;
  }
  return out;
}

Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
  if (!(deltaTime > 0)) return current;
  smoothTime = std::max(kShortestSmoothTime, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float decay = Decay(omega * deltaTime);
  Vec2 change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  // Limiting the length rather than each axis keeps the direction of travel.
  if (change.SqrLength() > maxChange * maxChange) change = change.Normalized() * maxChange;
  const Vec2 goal = target;
  target = current - change;
  const Vec2 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * decay;
  Vec2 out = target + (change + temp) * decay;
  // Past the goal means the step overshot: land on it and stop.
  if (Vec2::Dot(goal - current, out - goal) > 0) {
    out = goal;
    velocity = {};
  }
  return out;
}

}  // namespace hm
