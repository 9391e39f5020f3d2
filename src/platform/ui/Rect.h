#pragma once
#include <algorithm>

#include "platform/core/Math.h"

namespace hm {

/// An axis-aligned rectangle with the origin at its bottom-left corner, y up (canvas units or
/// screen pixels, as the caller says).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 Min() const { return {x, y}; }
  constexpr Vec2 Centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool Empty() const { return width <= 0 || height <= 0; }
  /// Edges included on the low side, excluded on the high side, so neighbours never share a point.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
  /// The overlap; empty (zero size) when they do not meet.
  static Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace hm
