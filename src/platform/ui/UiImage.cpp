#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UiPainter.h"

namespace hm {

namespace {

/// The point where a ray from the centre, `angle` radians clockwise from up, leaves the square
/// [-1, 1]²: radial fills sweep the rect as if it were square.
Vec2 SquareEdge(float angle) {
  Vec2 d{std::sin(angle), std::cos(angle)};
  float t = 1.0f / std::max(std::fabs(d.x), std::fabs(d.y));
  return d * t;
}

}  // namespace

void UiImage::Draw(UiPainter& painter, const Rect& r, Color tint, float pixelsPerUnit) {
  if (r.Empty()) return;
  Color c = color * tint;
  if (c.a <= 0) return;
  switch (type) {
    case ImageType::Simple:
      painter.Quad(Fitted(r), {}, c, sprite ? sprite->Texture() : 0);
      break;
    case ImageType::Sliced: DrawSliced(painter, r, c, pixelsPerUnit); break;
    case ImageType::Filled: DrawFilled(painter, r, c); break;
  }
}

Rect UiImage::Fitted(const Rect& r) const {
  if (!preserveAspect || !sprite || sprite->width <= 0 || sprite->height <= 0) return r;
  float k = std::min(r.width / sprite->width, r.height / sprite->height);
  float w = sprite->width * k, h = sprite->height * k;
  return {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
}

void UiImage::DrawSliced(UiPainter& painter, const Rect& r, Color c, float pixelsPerUnit) const {
  if (!sprite || sprite->width <= 0 || sprite->height <= 0) {
    painter.Quad(r, {}, c, sprite ? sprite->Texture() : 0);
    return;
  }
  const NineSliceBorder& b = sprite->border;
  // Canvas units per texture pixel: 1 at the usual 100 pixels per unit.
  float k = pixelsPerUnit * (sprite->pixelsPerUnit > 0 ? 100 / sprite->pixelsPerUnit : 1);
  float left = b.left * k, right = b.right * k, top = b.top * k, bottom = b.bottom * k;
  // Borders that do not fit shrink together, so a small button stays a rounded pill.
  if (left + right > r.width && left + right > 0) {
    float k = r.width / (left + right);
    left *= k;
    right *= k;
  }
  if (top + bottom > r.height && top + bottom > 0) {
    float k = r.height / (top + bottom);
    top *= k;
    bottom *= k;
  }
  float tw = static_cast<float>(sprite->width), th = static_cast<float>(sprite->height);
  const float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
  const float ys[4] = {r.yMax(), r.yMax() - top, r.y + bottom, r.y};  // top row first
  const float us[4] = {0, b.left / tw, 1 - b.right / tw, 1};
  const float vs[4] = {0, b.top / th, 1 - b.bottom / th, 1};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      Rect cell{xs[i], ys[j + 1], xs[i + 1] - xs[i], ys[j] - ys[j + 1]};
      if (cell.Empty()) continue;
      painter.Quad(cell, {us[i], vs[j], us[i + 1], vs[j + 1]}, c, sprite->Texture());
    }
  }
}

void UiImage::DrawFilled(UiPainter& painter, const Rect& r, Color c) const {
  float amount = Clamp01(fillAmount);
  if (amount <= 0) return;
  TextureId tex = sprite ? sprite->Texture() : 0;
  if (fillMethod == FillMethod::Horizontal) {
    painter.Quad({r.x, r.y, r.width * amount, r.height}, {0, 0, amount, 1}, c, tex);
    return;
  }
  if (fillMethod == FillMethod::Vertical) {
    painter.Quad({r.x, r.y, r.width, r.height * amount}, {0, 1 - amount, 1, 1}, c, tex);
    return;
  }
  // A fan from the centre, one triangle per side of the square passed, so edges stay straight.
  float sweep = amount * 2 * kPi;
  std::vector<float> angles{0};
  for (float a : {0.25f * kPi, 0.75f * kPi, 1.25f * kPi, 1.75f * kPi})
    if (a < sweep) angles.push_back(a);
  angles.push_back(sweep);
  Vec2 centre = r.Centre();
  auto point = [&](Vec2 q) { return Vec2{centre.x + q.x * r.width * 0.5f, centre.y + q.y * r.height * 0.5f}; };
  auto uv = [](Vec2 q) { return Vec2{(q.x + 1) * 0.5f, (1 - q.y) * 0.5f}; };
  for (size_t i = 1; i < angles.size(); ++i) {
    Vec2 a = SquareEdge(angles[i - 1]), b = SquareEdge(angles[i]);
    painter.Polygon({centre, point(a), point(b)}, {{0.5f, 0.5f}, uv(a), uv(b)}, c, tex);
  }
}

}  // namespace hm
