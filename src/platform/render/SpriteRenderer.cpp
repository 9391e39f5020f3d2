#include "platform/render/SpriteRenderer.h"

#include <algorithm>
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

/// Whether any of the rectangle, placed by toWorld, reaches into the screen. A pixel of slack
/// on every side keeps the edge texels that filtering spreads outwards.
bool OnScreen(const View& view, const Affine& toWorld, const Rect2& e) {
  const Vec2 corners[4] = {e.min, {e.max.x, e.min.y}, e.max, {e.min.x, e.max.y}};
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (const Vec2& c : corners) {
    const Vec2 p = view.WorldToPixels(toWorld.Apply(c));
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  constexpr float kSlack = 1.0f;
  return hi.x >= -kSlack && hi.y >= -kSlack && lo.x <= static_cast<float>(view.width) + kSlack &&
         lo.y <= static_cast<float>(view.height) + kSlack;
}

}  // namespace

Rect2 SpriteRenderer::Extent() const {
  if (!sprite || sprite->width <= 0 || sprite->height <= 0) return {};
  const Vec2 extent = drawMode == SpriteDrawMode::Sliced ? size : sprite->WorldSize();
  const Vec2 min{-sprite->pivot.x * extent.x, -sprite->pivot.y * extent.y};
  return {min, min + extent};
}

QuadGrid SpriteRenderer::Grid() const {
  QuadGrid grid;
  if (!sprite || sprite->width <= 0 || sprite->height <= 0) return grid;
  const Sprite& s = *sprite;
  const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100.0f;
  const Rect2 e = Extent();
  const Vec2 extent = e.max - e.min;
  const float x0 = e.min.x, x1 = e.max.x, y0 = e.min.y, y1 = e.max.y;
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
  if (!sprite) return;
  const Rect2 e = Extent();
  if (!(e.max.x > e.min.x) || !(e.max.y > e.min.y)) return;
  Affine toWorld = object().LocalToWorld();
  // Mirrored about the pivot, as a negative x scale would.
  if (flipX) toWorld = toWorld * Affine::Trs({0, 0}, 0, {-1, 1});
  // A backdrop is never culled: off the view, its mirrored repeats still fill it.
  const bool repeats = backdrop && drawMode == SpriteDrawMode::Simple;
  if (!repeats && !OnScreen(view, toWorld, e)) return;
  // Wholly clear (an effect's copies waiting for their turn): blended, it would leave the frame
  // as it is, and a picture still to be painted would be painted for nothing.
  if (!backdrop && color.a <= 0.0f) return;
  // Only now: a picture still to be painted is painted when it is first seen.
  const TextureId texture = sprite->Texture();
  if (texture == 0) return;
  const Vec2 centre = toWorld.Apply((e.min + e.max) * 0.5f);
  const Vec2 at = view.WorldToPixels(centre);
  const Placement p = Decompose(toWorld);
  const float k = view.PixelsPerUnit();
  const float w = (e.max.x - e.min.x) * p.scaleX * k;
  const float h = (e.max.y - e.min.y) * std::fabs(p.scaleY) * k;
  // The Renderer's own picture calls place texels exactly on every backend; the grid of
  // triangles is kept for what they cannot do.
  if (drawMode == SpriteDrawMode::Simple) {
    // A vertical mirror is a horizontal one turned half a circle.
    const bool mirrored = p.scaleY < 0;
    const float turn = -(p.rotation + (mirrored ? 180.0f : 0.0f));
    if (backdrop && !mirrored && std::fabs(p.rotation) < kUpright) {
      renderer.DrawBackdrop(texture, at.x, at.y, w, h, color);
      return;
    }
    renderer.DrawTexture(texture, at.x, at.y, w, h, turn, color, mirrored);
    return;
  }
  const bool upright = std::fabs(p.rotation) < kUpright && p.scaleY > 0 &&
                       std::fabs(p.scaleX - p.scaleY) <= kUpright * p.scaleX;
  if (upright) {
    const float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.0f;
    const RectF dst{at.x - w * 0.5f, at.y - h * 0.5f, w, h};
    if (backdrop) renderer.DrawNineSliceBackdrop(texture, dst, sprite->border, k * p.scaleX / ppu, color);
    else renderer.DrawNineSlice(texture, dst, sprite->border, k * p.scaleX / ppu, color);
    return;
  }
  Grid().Draw(renderer, view, toWorld, color, texture);
}

}  // namespace hm
