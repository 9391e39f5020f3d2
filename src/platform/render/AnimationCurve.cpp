/*
 * Keeps keyframes sorted by time with no two at the same time, and evaluates between neighbours.
 * AddKey upholds that order, the constructor goes through it, and Evaluate's binary search and
 * divisions by time differences depend on it.
 */
#include "platform/render/AnimationCurve.h"

#include <algorithm>

namespace hm {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
  for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  return {{t0, v0, KeyInterpolation::Linear}, {t1, v1, KeyInterpolation::Linear}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return {{t0, v0, KeyInterpolation::Smooth}, {t1, v1, KeyInterpolation::Smooth}};
}

void AnimationCurve::AddKey(Keyframe key) {
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (at != keys_.end() && at->time == key.time)
    *at = key;
  else
    keys_.insert(at, key);
}

float AnimationCurve::AutoTangent(size_t i) const {
  if (i == 0 || i + 1 >= keys_.size()) return 0.0f;
  const Keyframe& a = keys_[i - 1];
  const Keyframe& b = keys_[i + 1];
  return (b.value - a.value) / (b.time - a.time);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // Written negated so that a NaN time also ends here instead of reaching the search.
  if (!(time > keys_.front().time)) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  // The two early returns guarantee a key on both sides: for keys at 0, 1 and 3 and time 2, next
  // is the key at 3 and i is 1.
  const size_t i = static_cast<size_t>(next - keys_.begin()) - 1;
  const Keyframe& a = keys_[i];
  const Keyframe& b = keys_[i + 1];
  const float span = b.time - a.time;
  const float s = (time - a.time) / span;
  switch (a.interpolation) {
    case KeyInterpolation::Constant:
      return a.value;
    case KeyInterpolation::Linear:
      return a.value + (b.value - a.value) * s;
    case KeyInterpolation::Smooth:
      break;
  }
  // Tangents are slopes per time unit, so span scales them to the segment. EaseInOut(0, 0, 1, 10)
  // at 0.25 has flat tangents and h01 = 0.15625, giving 1.5625.
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * span * AutoTangent(i) + h01 * b.value + h11 * span * AutoTangent(i + 1);
}

}  // namespace hm
