#include "platform/core/Random.h"

namespace hm {

int Random::Range(int a, int b) {
  if (b <= a) return a;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Rejection keeps every value equally likely.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = Next(); while (r >= limit);
  return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::Range(float a, float b) {
  // 24 bits of mantissa, mapped so that both ends can come up.
  double u = static_cast<double>(Next() >> 40) / static_cast<double>((1ull << 24) - 1);
  return static_cast<float>(a + (static_cast<double>(b) - a) * u);
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrLength() <= 1.0f) return p;
  }
}

}  // namespace hm
