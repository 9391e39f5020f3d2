#include "platform/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

namespace hm {

namespace {

using Corner = UiPainter::Corner;

/// Keeps the part of a convex polygon on the inner side of one clip edge (Sutherland–Hodgman),
/// texture coordinates interpolated along cut edges; `out` is replaced.
template <class Inside, class Cut>
void ClipEdge(const std::vector<Corner>& in, std::vector<Corner>& out, Inside inside, Cut cut) {
  out.clear();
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
}

/// Clips `poly` in place, with `spare` as the second buffer.
void ClipToRect(std::vector<Corner>& poly, std::vector<Corner>& spare, const Rect& r) {
  auto along = [](float a, float b, float edge) { return (edge - a) / (b - a); };
  ClipEdge(poly, spare, [&](Vec2 p) { return p.x >= r.x; },
           [&](Vec2 a, Vec2 b) { return along(a.x, b.x, r.x); });
  ClipEdge(spare, poly, [&](Vec2 p) { return p.x <= r.xMax(); },
           [&](Vec2 a, Vec2 b) { return along(a.x, b.x, r.xMax()); });
  ClipEdge(poly, spare, [&](Vec2 p) { return p.y >= r.y; },
           [&](Vec2 a, Vec2 b) { return along(a.y, b.y, r.y); });
  ClipEdge(spare, poly, [&](Vec2 p) { return p.y <= r.yMax(); },
           [&](Vec2 a, Vec2 b) { return along(a.y, b.y, r.yMax()); });
}

/// A point moved onto the pixel grid. Quads and clips are snapped edge by edge, so two pieces
/// that share an edge (the cells of a nine-slice, neighbours in a row) round it alike and meet
/// exactly; the software copy would otherwise cut position and size off apart, leaving a
/// one-pixel seam between them wherever the edge falls on a fraction.
Vec2 OnPixelGrid(Vec2 p) { return {std::round(p.x), std::round(p.y)}; }

}  // namespace

UiPainter::UiPainter(Renderer& renderer, TextCache* text) : renderer(renderer), text(text) {
  float w = static_cast<float>(renderer.PixelWidth());
  screenHeight = static_cast<float>(renderer.PixelHeight());
  clips.push_back({0, 0, w, screenHeight});
  maps.push_back({});
}

void UiPainter::Quad(const Rect& r, const Uv& uv, Color color, TextureId texture) {
  if (color.a <= 0) return;
  const Map& m = maps.back();
  if (m.scale.x <= 0 || m.scale.y <= 0 || !(uv.u0 < uv.u1) || !(uv.v0 < uv.v1)) {
    // Mirrored: only triangles can show it.
    Polygon({{r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}, {r.x, r.y}},
            {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}}, color, texture);
    return;
  }
  // Upright: clipping is an intersection, and the picture a copy of a texel rectangle.
  const Vec2 a = OnPixelGrid(m.Apply(r.Min())), b = OnPixelGrid(m.Apply({r.xMax(), r.yMax()}));
  const Rect mapped{a.x, a.y, b.x - a.x, b.y - a.y};
  if (mapped.Empty()) return;
  const Rect shown = Rect::Intersect(mapped, clips.back());
  if (shown.Empty()) return;
  const RectF dst{shown.x, screenHeight - shown.yMax(), shown.width, shown.height};
  if (texture == 0) {
    renderer.FillRect(dst, color);
    return;
  }
  const float du = uv.u1 - uv.u0, dv = uv.v1 - uv.v0;
  // v runs from the top edge down.
  const float left = (shown.x - mapped.x) / mapped.width, right = (shown.xMax() - mapped.x) / mapped.width;
  const float top = (mapped.yMax() - shown.yMax()) / mapped.height;
  const float bottom = (mapped.yMax() - shown.y) / mapped.height;
  renderer.DrawTextureRegion(texture, uv.u0 + du * left, uv.v0 + dv * top, uv.u0 + du * right,
                             uv.v0 + dv * bottom, dst, color);
}

void UiPainter::Polygon(const std::vector<Vec2>& points, const std::vector<Vec2>& uvs, Color color,
                        TextureId texture) {
  if (points.size() < 3 || uvs.size() != points.size() || color.a <= 0) return;
  std::vector<Corner>& poly = corners;
  poly.clear();
  for (size_t i = 0; i < points.size(); ++i) poly.push_back({maps.back().Apply(points[i]), uvs[i]});
  ClipToRect(poly, spareCorners, clips.back());
  if (poly.size() < 3) return;
  // A convex polygon as one strip: zig-zag between the two ends of the corner list.
  strip.clear();
  size_t lo = 0, hi = poly.size() - 1;
  for (size_t n = 0; n < poly.size(); ++n) {
    const Corner& c = (n % 2 == 0) ? poly[lo++] : poly[hi--];
    strip.push_back({c.p.x, screenHeight - c.p.y, color, c.uv.x, c.uv.y});
  }
  renderer.DrawTriangleStrip(strip, texture);
}

void UiPainter::PushClip(const Rect& r) {
  const Map& m = maps.back();
  Vec2 a = OnPixelGrid(m.Apply(r.Min())), b = OnPixelGrid(m.Apply({r.xMax(), r.yMax()}));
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
