#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/core/Object.h"

namespace hm {

namespace {

/// Border widths in world units, shrunk in proportion when the two do not fit in `length`.
std::pair<float, float> FitBorders(float a, float b, float length) {
  if (a + b > length && a + b > 0) {
    const float k = std::max(length, 0.0f) / (a + b);
    return {a * k, b * k};
  }
  return {a, b};
}

/// An affine transform read as turn, scale and mirror; skew is ignored.
struct Placement {
  float rotation = 0;  ///< degrees counter-clockwise
  float scaleX = 1;    ///< never negative
  float scaleY = 1;    ///< negative when mirrored
};

Placement Decompose(const Affine& m) {
  Placement p;
  p.scaleX = std::sqrt(m.a * m.a + m.b * m.b);
  p.rotation = std::atan2(m.b, m.a) * kRad2Deg;
  p.scaleY = p.scaleX > 0 ? (m.a * m.d - m.b * m.c) / p.scaleX : 0.0f;
  return p;
}

constexpr float kUpright = 1e-3f;  ///< degrees, and relative scale difference

}  // namespace

QuadGrid SpriteRenderer::Grid() const {
  QuadGrid grid;
  if (!sprite || sprite->width <= 0 || sprite->height <= 0) return grid;
  const Sprite& s = *sprite;
  const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100.0f;
  const Vec2 extent = drawMode == SpriteDrawMode::Sliced ? size : s.WorldSize();
  const float x0 = -s.pivot.x * extent.x, x1 = x0 + extent.x;
  const float y0 = -s.pivot.y * extent.y, y1 = y0 + extent.y;
  if (drawMode == SpriteDrawMode::Simple) {
    grid.xs = {x0, x1};
    grid.us = {0.0f, 1.0f};
    grid.ys = {y0, y1};
    grid.vs = {1.0f, 0.0f};
    return grid;
  }
  auto [left, right] = FitBorders(s.border.left / ppu, s.border.right / ppu, extent.x);
  auto [bottom, top] = FitBorders(s.border.bottom / ppu, s.border.top / ppu, extent.y);
  const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
  grid.xs = {x0, x0 + left, x1 - right, x1};
  grid.us = {0.0f, s.border.left / w, 1.0f - s.border.right / w, 1.0f};
  grid.ys = {y0, y0 + bottom, y1 - top, y1};
  grid.vs = {1.0f, 1.0f - s.border.bottom / h, s.border.top / h, 0.0f};
  return grid;
}

void SpriteRenderer::Draw(Renderer& renderer, const View& view) const {
  // A sprite without a texture would otherwise come out as a solid rectangle.
  if (!sprite || sprite->texture == 0) return;
  Affine toWorld = object().LocalToWorld();
  // Mirrored about the pivot, as a negative x scale would.
  if (flipX) toWorld = toWorld * Affine::Trs({0, 0}, 0, {-1, 1});
  const QuadGrid grid = Grid();
  if (grid.xs.size() < 2 || grid.ys.size() < 2) return;
  const Vec2 centre = toWorld.Apply({(grid.xs.front() + grid.xs.back()) * 0.5f,
                                     (grid.ys.front() + grid.ys.back()) * 0.5f});
  const Vec2 at = view.WorldToPixels(centre);
  const Placement p = Decompose(toWorld);
  const float k = view.PixelsPerUnit();
  const float w = (grid.xs.back() - grid.xs.front()) * p.scaleX * k;
  const float h = (grid.ys.back() - grid.ys.front()) * std::fabs(p.scaleY) * k;
  // The Renderer's own picture calls place texels exactly on every backend; the grid of
  // triangles is kept for what they cannot do.
  if (drawMode == SpriteDrawMode::Simple) {
    // A vertical mirror is a horizontal one turned half a circle.
    const bool mirrored = p.scaleY < 0;
    renderer.DrawTexture(sprite->texture, at.x, at.y, w, h, -(p.rotation + (mirrored ? 180.0f : 0.0f)),
                         color, mirrored);
    return;
  }
  const bool upright = std::fabs(p.rotation) < kUpright && p.scaleY > 0 &&
                       std::fabs(p.scaleX - p.scaleY) <= kUpright * p.scaleX;
  if (upright) {
    const float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.0f;
    renderer.DrawNineSlice(sprite->texture, {at.x - w * 0.5f, at.y - h * 0.5f, w, h}, sprite->border,
                           k * p.scaleX / ppu, color);
    return;
  }
  grid.Draw(renderer, view, toWorld, color, sprite->texture);
}

}  // namespace hm
