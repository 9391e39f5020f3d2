/*
 * Turns a list of points into a mitred triangle strip. Outline offsets each point to both sides
 * along the bisector of its turn, and Draw maps those corners to pixels and adds colour and
 * texture coordinates. Progress, the normalised distance along the line, drives the gradients and
 * the texture's u. Per-point widths or colours count only while their number equals that of the
 * points.
 */
#include "platform/render/LineRibbon.h"

namespace hm {

namespace {

Vec2 Perpendicular(Vec2 v) { return {-v.y, v.x}; }

/// Unit direction of the segment leaving point i, falling back to the one entering it.
Vec2 Direction(const std::vector<Vec2>& p, size_t i) {
  // Later points that coincide with point i give a zero vector and are skipped, so duplicates do
  // not break the join. If all points coincide, the result is {1, 0}.
  for (size_t j = i; j + 1 < p.size(); ++j) {
    Vec2 d = (p[j + 1] - p[i]).Normalized();
    if (d.SqrLength() > 0) return d;
  }
  for (size_t j = i; j > 0; --j) {
    Vec2 d = (p[i] - p[j - 1]).Normalized();
    if (d.SqrLength() > 0) return d;
  }
  return {1, 0};
}

}  // namespace

void LineRibbon::Clear() {
  points.clear();
  widths.clear();
  colors.clear();
}

void LineRibbon::AddPoint(Vec2 point) {
  points.push_back(point);
  // Dropping the per-point lists switches the whole strip back to the gradients, not just the new
  // point.
  widths.clear();
  colors.clear();
}

std::vector<float> LineRibbon::Progress() const {
  std::vector<float> t(points.size(), 0.0f);
  float total = 0;
  // Distances accumulate first and are divided by the total afterwards: points at x 0, 1 and 4
  // give 0, 0.25 and 1.
  for (size_t i = 1; i < points.size(); ++i) t[i] = total += Vec2::Distance(points[i - 1], points[i]);
  for (float& v : t) v = total > 0 ? v / total : 0.0f;
  return t;
}

float LineRibbon::WidthAt(size_t i) const {
  if (widths.size() == points.size()) return widths[i];
  // Progress walks the whole line on each call, so Outline and Draw compute it once before their
  // loops.
  return Lerp(startWidth, endWidth, Progress()[i]);
}

Color LineRibbon::ColorAt(size_t i) const {
  if (colors.size() == points.size()) return colors[i];
  return Color::Lerp(startColor, endColor, Progress()[i]);
}

std::vector<Vec2> LineRibbon::Outline() const {
  std::vector<Vec2> out;
  if (points.size() < 2) return out;
  const std::vector<float> t = Progress();
  const bool perPoint = widths.size() == points.size();
  out.reserve(points.size() * 2);
  for (size_t i = 0; i < points.size(); ++i) {
    const float half = 0.5f * (perPoint ? widths[i] : Lerp(startWidth, endWidth, t[i]));
    const Vec2 out0 = i > 0 ? Direction(points, i - 1) : Direction(points, i);
    const Vec2 out1 = Direction(points, i);
    // The mitre bisects the turn; its length grows as 1/cos of half the turn.
    Vec2 miter = Perpendicular(out0 + out1).Normalized();
    // A full reversal makes the two directions cancel; the outgoing segment's normal then stands
    // in for the bisector.
    if (miter.SqrLength() == 0) miter = Perpendicular(out1);
    const float cosHalf = Vec2::Dot(miter, Perpendicular(out1));
    // For a right-angle turn cosHalf is about 0.707, so the offset is 1.41 half widths. With a
    // miterLimit of 2 the cap takes over beyond a 120 degree turn, where cosHalf drops below 0.5.
    const float length = std::min(half / std::max(cosHalf, 1e-3f), half * miterLimit);
    out.push_back(points[i] + miter * length);
    out.push_back(points[i] - miter * length);
  }
  return out;
}

void LineRibbon::Draw(Renderer& renderer, const View& view) const {
  const std::vector<Vec2> outline = Outline();
  if (outline.empty()) return;
  const std::vector<float> t = Progress();
  const bool perPoint = colors.size() == points.size();
  const TextureId texture = sprite ? sprite->Texture() : 0;
  std::vector<Vertex> strip;
  strip.reserve(outline.size());
  for (size_t i = 0; i < outline.size(); ++i) {
    // Outline gives two corners per point, so corners 4 and 5 belong to point 2; the even one gets
    // v 0, the odd one v 1.
    const size_t k = i / 2;
    const Vec2 p = view.WorldToPixels(outline[i]);
    const Color c = perPoint ? colors[k] : Color::Lerp(startColor, endColor, t[k]);
    strip.push_back(Vertex{p.x, p.y, c, t[k], i % 2 ? 1.0f : 0.0f});
  }
  renderer.DrawTriangleStrip(strip, texture);
}

}  // namespace hm
