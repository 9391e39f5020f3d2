#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace hm {

/// How a curve runs from a key to the next one.
enum class KeyInterpolation {
  Smooth,    ///< Hermite with automatic tangents: the slope through the neighbours, flat at the ends
  Linear,
  Constant,  ///< holds the key's value until the next key
};

struct Keyframe {
  float time = 0;   ///< seconds (or any unit the caller reads the curve in)
  float value = 0;
  KeyInterpolation interpolation = KeyInterpolation::Smooth;  ///< toward the next key
};

/// A value over time through keyframes; before the first key and after the last the curve holds
/// their values. An empty curve is 0 everywhere.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);

  /// Two keys, straight between them.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// Two keys, easing out of the first and into the second.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  /// Inserts in time order; a key at the time of an existing one replaces it.
  void AddKey(Keyframe key);
  const std::vector<Keyframe>& Keys() const { return keys_; }
  float Evaluate(float time) const;
  /// Time of the last key; 0 when empty.
  float Duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  float AutoTangent(std::size_t i) const;
  std::vector<Keyframe> keys_;
};

}  // namespace hm
