/*
 * Works out a fill's colour at a point: At projects the point onto the gradient's line, or
 * measures its distance from the centre, and blends the two colours weighted by their alpha.
 */
#include "platform/gfx/Paint.h"

#include <algorithm>
#include <cmath>

namespace hm {

namespace {

Color MixPremultiplied(Color a, Color b, float t) {
  const float alpha = a.a + (b.a - a.a) * t;
  if (alpha <= 0.0f) return Color::Clear();
  // Opaque white halfway to clear black has alpha 0.5 and red (1 + (0 - 1) * 0.5) / 0.5 = 1, so it
  // stays white.
  auto channel = [&](float ca, float cb) { return (ca * a.a + (cb * b.a - ca * a.a) * t) / alpha; };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), alpha};
}

}  // namespace

Paint Paint::Linear(float x0, float y0, Color from, float x1, float y1, Color to) {
  Paint p;
  p.kind = Kind::Linear;
  p.from = from;
  p.to = to;
  p.x0 = x0;
  p.y0 = y0;
  p.x1 = x1;
  p.y1 = y1;
  return p;
}

Paint Paint::Radial(float cx, float cy, float radius, Color inner, Color outer) {
  Paint p;
  p.kind = Kind::Radial;
  p.from = inner;
  p.to = outer;
  p.x0 = cx;
  p.y0 = cy;
  p.radius = radius;
  return p;
}

Color Paint::At(float x, float y) const {
  float t = 0.0f;
  if (kind == Kind::Solid) return from;
  if (kind == Kind::Linear) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float len2 = dx * dx + dy * dy;
    t = len2 > 0.0f ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0.0f;
  } else {
    t = radius > 0.0f ? std::hypot(x - x0, y - y0) / radius : 1.0f;
  }
  return MixPremultiplied(from, to, std::clamp(t, 0.0f, 1.0f));
}

}  // namespace hm
