#include "platform/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

namespace hm {

namespace {

struct Corner {
  Vec2 p;
  Vec2 uv;
};

/// Keeps the part of a convex polygon on the inner side of one clip edge (Sutherland–Hodgman),
/// texture coordinates interpolated along cut edges.
template <class Inside, class Cut>
std::vector<Corner> ClipEdge(const std::vector<Corner>& in, Inside inside, Cut cut) {
  std::vector<Corner> out;
  for (size_t i = 0; i < in.size(); ++i) {
    const Corner& a = in[i];
    const Corner& b = in[(i + 1) % in.size()];
    bool ia = inside(a.p), ib = inside(b.p);
    if (ia) out.push_back(a);
    if (ia != ib) {
      float t = cut(a.p, b.p);
      out.push_back({Vec2::Lerp(a.p, b.p, t), Vec2::Lerp(a.uv, b.uv, t)});
    }
  }
  return out;
}

std::vector<Corner> ClipToRect(std::vector<Corner> poly, const Rect& r) {
  auto along = [](float a, float b, float edge) { return (edge - a) / (b - a); };
  poly = ClipEdge(poly, [&](Vec2 p) { return p.x >= r.x; },
                  [&](Vec2 a, Vec2 b) { return along(a.x, b.x, r.x); });
  poly = ClipEdge(poly, [&](Vec2 p) { return p.x <= r.xMax(); },
                  [&](Vec2 a, Vec2 b) { return along(a.x, b.x, r.xMax()); });
  poly = ClipEdge(poly, [&](Vec2 p) { return p.y >= r.y; },
                  [&](Vec2 a, Vec2 b) { return along(a.y, b.y, r.y); });
  poly = ClipEdge(poly, [&](Vec2 p) { return p.y <= r.yMax(); },
                  [&](Vec2 a, Vec2 b) { return along(a.y, b.y, r.yMax()); });
  return poly;
}

}  // namespace

UiPainter::UiPainter(Renderer& renderer, TextCache* text) : renderer(renderer), text(text) {
  float w = static_cast<float>(renderer.PixelWidth());
  screenHeight = static_cast<float>(renderer.PixelHeight());
  clips.push_back({0, 0, w, screenHeight});
  maps.push_back({});
}

void UiPainter::Quad(const Rect& r, const Uv& uv, Color color, TextureId texture) {
  Polygon({{r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}, {r.x, r.y}},
          {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}}, color, texture);
}

void UiPainter::Polygon(const std::vector<Vec2>& points, const std::vector<Vec2>& uvs, Color color,
                        TextureId texture) {
  if (points.size() < 3 || uvs.size() != points.size() || color.a <= 0) return;
  std::vector<Corner> poly;
  poly.reserve(points.size());
  for (size_t i = 0; i < points.size(); ++i) poly.push_back({maps.back().Apply(points[i]), uvs[i]});
  poly = ClipToRect(std::move(poly), clips.back());
  if (poly.size() < 3) return;
  // A convex polygon as one strip: zig-zag between the two ends of the corner list.
  std::vector<Vertex> strip;
  strip.reserve(poly.size());
  size_t lo = 0, hi = poly.size() - 1;
  for (size_t n = 0; n < poly.size(); ++n) {
    const Corner& c = (n % 2 == 0) ? poly[lo++] : poly[hi--];
    strip.push_back({c.p.x, screenHeight - c.p.y, color, c.uv.x, c.uv.y});
  }
  renderer.DrawTriangleStrip(strip, texture);
}

void UiPainter::PushClip(const Rect& r) {
  const Map& m = maps.back();
  Vec2 a = m.Apply(r.Min()), b = m.Apply({r.xMax(), r.yMax()});
  Rect mapped{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  clips.push_back(Rect::Intersect(clips.back(), mapped));
}

void UiPainter::PopClip() {
  if (clips.size() > 1) clips.pop_back();
}

void UiPainter::PushScale(Vec2 centre, float scale) {
  // q -> current(c + (q - c) * s)
  const Map& m = maps.back();
  Map next;
  next.scale = m.scale * scale;
  next.offset = {m.scale.x * centre.x * (1 - scale) + m.offset.x,
                 m.scale.y * centre.y * (1 - scale) + m.offset.y};
  maps.push_back(next);
}

void UiPainter::PopScale() {
  if (maps.size() > 1) maps.pop_back();
}

}  // namespace hm
