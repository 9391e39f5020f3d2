/*
 * Paints the coin, the two boards and the cave stake from plain fills, back to front, so each
 * stroke covers or tints what lies under it. The painting functions are coroutines that pause
 * between strokes, which lets a caller spread them over frames. The Image functions run the same
 * coroutines straight to their end, so both routes give the same picture. Fills over a whole board
 * go a stretch of rows at a time behind a clip, which has to be lifted before strokes that reach
 * elsewhere.
 */
#include "content/BoardPictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/Pictures.h"
#include "platform/core/Random.h"
#include "platform/gfx/Paint.h"

namespace hm::pictures {

namespace {

constexpr Color kGoldLight{1.0f, 0.88f, 0.35f, 1};
constexpr Color kGoldDark{0.78f, 0.52f, 0.08f, 1};
constexpr Color kGoldRim{0.55f, 0.35f, 0.05f, 1};
/// Stones of the cave floor painted between pauses: about as long as a band of a plank.
constexpr int kStonesPerStretch = 1;

void DrawCoin(Image& img, float cx, float cy, float r) {
  img.FillCircle(cx + r * 0.08f, cy + r * 0.12f, r, Color{0, 0, 0, 0.35f}, 2);
  img.FillCircle(cx, cy, r, kGoldRim);
  img.FillCircle(cx, cy, r * 0.9f, Paint::Radial(cx - r * 0.3f, cy - r * 0.3f, r * 1.2f, kGoldLight, kGoldDark));
  img.DrawRing(cx, cy, r * 0.66f, std::max(1.0f, r * 0.08f), Color{0.6f, 0.4f, 0.06f, 0.7f});
  img.FillCircle(cx - r * 0.35f, cy - r * 0.38f, r * 0.16f, Color{1, 1, 0.9f, 0.7f});
}

}  // namespace

Image Coin(int sizePx) {
  Image img(sizePx, sizePx);
  // The coin sits up and left of the middle to leave room for its shadow: at 100 pixels the radius
  // is 44 and the centre (48, 47), so the shadow reaches about 95.5 across and 96.3 down.
  float r = sizePx * 0.44f;
  DrawCoin(img, sizePx * 0.48f, sizePx * 0.47f, r);
  return img;
}

Painting CoinBoardPainting(int widthPx, int heightPx) {
  // Darker, redder planks than the plain board, so the two never look alike.
  Painting planks = BoardPainting(widthPx, heightPx);
  while (!planks.Step()) co_await Painting::Pause{};
  // The planks are complete by now, their own pauses passed on one by one, so this only takes the
  // picture.
  Image img = planks.Finish();
  // The tint is translucent, so the stretches must not overlap: a row covered twice would come out
  // darker.
  for (int row = 0; row < heightPx; row += kRowsPerStretch) {
    img.ClipRows(row, row + kRowsPerStretch);
    img.FillRect(0, 0, static_cast<float>(widthPx), static_cast<float>(heightPx), Color{0.25f, 0.08f, 0.02f, 0.35f});
    co_await Painting::Pause{};
  }
  img.Unclip();
  const float w = static_cast<float>(widthPx), h = static_cast<float>(heightPx), f = kCoinFrame;
  // The frame's edges are stretched to the screen's shape, so along them the picture is the
  // same everywhere: a dark band between gold lines. The coins sit in the corners, which keep
  // their size.
  const Color band{0.16f, 0.1f, 0.05f, 1};
  img.FillRect(0, 0, w, f, band);
  co_await Painting::Pause{};
  img.FillRect(0, h - f, w, f, band);
  co_await Painting::Pause{};
  // The side bands start below the top one and stop above the bottom one.
  img.FillRect(0, f, f, h - 2 * f, band);
  img.FillRect(w - f, f, f, h - 2 * f, band);
  co_await Painting::Pause{};
  // With a frame of 84 the insets are about 15 and 62, giving a 4-pixel outer line and a 7-pixel
  // inner one that ends near 69, inside the frame.
  for (float inset : {f * 0.18f, f * 0.74f}) {
    const float t = inset < f * 0.5f ? 4.0f : 7.0f;
    img.FillRect(inset, inset, w - 2 * inset, t, kGoldDark);
    img.FillRect(inset, h - inset - t, w - 2 * inset, t, kGoldDark);
    img.FillRect(inset, inset, t, h - 2 * inset, kGoldDark);
    img.FillRect(w - inset - t, inset, t, h - 2 * inset, kGoldDark);
    co_await Painting::Pause{};
  }
  // A radius of about 35 around a centre at 42 ends near 77, and the shadow near 81.5, so the
  // whole coin stays within the 84-pixel corner.
  const float r = f * 0.42f;
  for (float cx : {f * 0.5f, w - f * 0.5f})
    for (float cy : {f * 0.5f, h - f * 0.5f}) {
      DrawCoin(img, cx, cy, r);
      co_await Painting::Pause{};
    }
  co_return img;
}

Image CoinBoard(int widthPx, int heightPx) { return CoinBoardPainting(widthPx, heightPx).Finish(); }

Painting CaveBoardPainting(int widthPx, int heightPx) {
  const float w = static_cast<float>(widthPx), h = static_cast<float>(heightPx);
  Image img(widthPx, heightPx, Color{0.2f, 0.19f, 0.2f, 1});
  co_await Painting::Pause{};
  for (int row = 0; row < heightPx; row += kRowsPerStretch) {
    img.ClipRows(row, row + kRowsPerStretch);
    // The gradient spans the full height in every stretch, so no seam shows between them.
    img.FillRect(0, 0, w, h, Paint::Linear(0, 0, Color{0.16f, 0.15f, 0.17f, 1}, 0, h, Color{0.3f, 0.27f, 0.25f, 1}));
    co_await Painting::Pause{};
  }
  img.Unclip();
  // The fixed seed gives the same floor each time. Stones, cracks and pools draw from this one
  // sequence, so an extra draw anywhere changes everything after it.
  Random rng(777);
  // Flat stones worn into the floor.
  for (int i = 0; i < 70; ++i) {
    float cx = rng.Range(0.0f, w), cy = rng.Range(0.0f, h), size = rng.Range(h * 0.03f, h * 0.09f);
    std::vector<float> radii;
    for (int k = 0; k < 9; ++k) radii.push_back(size * rng.Range(0.75f, 1.15f));
    float shade = rng.Range(-0.05f, 0.07f);
    Color top{0.38f + shade, 0.35f + shade, 0.34f + shade, 1};
    Color bottom{0.24f + shade, 0.22f + shade, 0.22f + shade, 1};
    img.FillBlob(cx + size * 0.15f, cy + size * 0.2f, radii, rng.Range(0.0f, 360.0f), Color{0, 0, 0, 0.35f}, 3);
    img.FillBlob(cx, cy, radii, rng.Range(0.0f, 360.0f), Paint::Linear(cx, cy - size, top, cx, cy + size, bottom), 1.5f);
    if (i % kStonesPerStretch == kStonesPerStretch - 1) co_await Painting::Pause{};
  }
  // Cracks: jagged dark lines.
  for (int c = 0; c < 9; ++c) {
    float x = rng.Range(0.0f, w), y = rng.Range(0.0f, h), angle = rng.Range(0.0f, 360.0f);
    for (int s = 0; s < 6; ++s) {
      // The turns add up, so a crack wanders instead of zigzagging about one direction.
      angle += rng.Range(-40.0f, 40.0f);
      Vec2 d = Vec2{1, 0}.Rotated(angle) * rng.Range(h * 0.03f, h * 0.07f);
      img.FillCapsule(x, y, x + d.x, y + d.y, std::max(1.0f, h * 0.004f), Color{0.06f, 0.05f, 0.06f, 0.8f});
      x += d.x;
      y += d.y;
    }
    co_await Painting::Pause{};
  }
  // Pools of shadow and a dark rim, as if lit by a torch from the middle.
  for (int i = 0; i < 5; ++i) {
    float cx = rng.Range(0.0f, w), cy = rng.Range(0.0f, h), r = rng.Range(h * 0.1f, h * 0.2f);
    img.FillCircle(cx, cy, r, Paint::Radial(cx, cy, r, Color{0, 0, 0, 0.3f}, Color{0, 0, 0, 0}));
    co_await Painting::Pause{};
  }
  // A corner lies half a diagonal from the middle, 0.5 / 0.55 or about 91 % of the reach, so its
  // darkness is about 0.55 on a board of any shape.
  float reach = std::hypot(w, h) * 0.55f;
  for (int row = 0; row < heightPx; row += kRowsPerStretch) {
    img.ClipRows(row, row + kRowsPerStretch);
    img.FillRect(0, 0, w, h, Paint::Radial(w * 0.5f, h * 0.5f, reach, Color{0, 0, 0, 0}, Color{0, 0, 0, 0.6f}));
    co_await Painting::Pause{};
  }
  img.Unclip();
  co_return img;
}

Image CaveBoard(int widthPx, int heightPx) { return CaveBoardPainting(widthPx, heightPx).Finish(); }

Painting CaveStakePainting() {
  // The spike's tip is at the bottom.
  const int w = kCaveStakeWidth, h = kCaveStakeHeight;
  Image shadow(w, h);
  // These points are fixed pixels for a 120 by 360 picture and don't scale with the size
  // constants. The shadow's offset of (12, 8) takes its furthest points to 114 and 356, still
  // inside.
  const std::vector<Vec2> spike{{20, 18}, {50, 4}, {86, 10}, {102, 30}, {78, 170}, {64, 300}, {54, 348},
                                {44, 290}, {30, 160}};
  std::vector<Vec2> offset;
  for (Vec2 p : spike) offset.push_back(Vec2{p.x + 12, p.y + 8});
  shadow.FillPolygon(offset, Color{0, 0, 0, 0.55f});
  co_await Painting::Pause{};
  Painting blur = BlurPainting(std::move(shadow), 5);
  while (!blur.Step()) co_await Painting::Pause{};
  Image img(w, h);
  img.Draw(blur.Finish(), 0, 0);
  co_await Painting::Pause{};
  img.FillPolygon(spike, Paint::Linear(20, 0, Color{0.62f, 0.6f, 0.58f, 1}, 100, 0, Color{0.3f, 0.28f, 0.28f, 1}));
  co_await Painting::Pause{};
  // Facets and a lit edge, so it reads as chipped stone rather than a flat triangle.
  img.FillPolygon({{50, 4}, {62, 40}, {58, 200}, {54, 348}, {44, 290}, {30, 160}, {20, 18}},
                  Color{0.72f, 0.7f, 0.67f, 0.55f});
  co_await Painting::Pause{};
  img.FillCapsule(34, 40, 50, 250, 2.5f, Color{0.85f, 0.84f, 0.8f, 0.5f});
  img.FillCapsule(70, 60, 62, 200, 2, Color{0.18f, 0.17f, 0.17f, 0.6f});
  img.FillCapsule(26, 24, 90, 22, 4, Color{0.25f, 0.22f, 0.2f, 0.9f});
  co_return img;
}

Image CaveStake() { return CaveStakePainting().Finish(); }

}  // namespace hm::pictures
