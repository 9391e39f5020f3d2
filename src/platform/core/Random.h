#pragma once
#include <cstdint>
#include <random>

#include "platform/core/Math.h"

namespace hm {

/// Seedable random source; the same seed gives the same draws on every machine.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }
  /// Whole number in [a, b): a included, b excluded. Returns a when b <= a.
  int Range(int a, int b);
  /// Float in [a, b], both ends included.
  float Range(float a, float b);
  /// Float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }
  /// A point whose length is at most 1, uniform over the disc.
  Vec2 InsideUnitCircle();

 private:
  uint64_t Next() { return engine_(); }
  std::mt19937_64 engine_;
};

}  // namespace hm
