/*
 * Draws the game's sprites, icons and widget faces as pixel images from circles, capsules,
 * rectangles and polygons. Body parts and their overlays take world units and size themselves
 * through one shared conversion, so equal dimensions give equal pixel sizes; widgets and icons use
 * fixed pixel coordinates. Shapes are layered, with later ones covering earlier ones, so the order
 * of the calls is part of each picture. The board, the saw blade and the glow ring are coroutines
 * that pause between stretches of work, and their plain counterparts run the same coroutine to its
 * end in one call.
 */
#include "content/Pictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Random.h"
#include "platform/gfx/Paint.h"

namespace hm::pictures {

namespace {
constexpr Color kBodyFill{0.97f, 0.95f, 0.92f, 1};
constexpr Color kBodyRim{0.55f, 0.52f, 0.50f, 1};
constexpr Color kInk{0.08f, 0.07f, 0.07f, 1};
constexpr Color kCut{0.75f, 0.05f, 0.06f, 1};

// World units to whole pixels, never below 4, so a tiny or zero size still gives a drawable image:
// 0.3 becomes 60, while 0.01 would be 2 and becomes 4.
int Px(float units) { return std::max(4, static_cast<int>(std::lround(units * kPixelsPerUnit))); }
}  // namespace

// The end caps have half the width as radius, so the length must be at least the width for both to
// fit.
Image Segment(float widthUnits, float lengthUnits) {
  int w = Px(widthUnits), h = Px(lengthUnits);
  Image img(w, h);
  float r = w * 0.5f;
  img.FillCapsule(r, r, r, h - r, r, kBodyRim);
  // The smaller capsule shares the outer one's end points, so the rim is equally thick all round:
  // at 60 pixels wide the radius drops from 30 to 22.8.
  img.FillCapsule(r, r, r, h - r, r - std::max(2.0f, w * 0.12f),
                  Paint::Linear(0, 0, kBodyFill, static_cast<float>(w), 0, Color{0.85f, 0.83f, 0.80f, 1}));
  return img;
}

Image Head(float radiusUnits) {
  int s = Px(radiusUnits * 2);
  Image img(s, s);
  float c = s * 0.5f;
  // The outer radius stops one pixel short of the image's border. At 100 pixels the rim reaches 49
  // and the fill 43, leaving 6 pixels of rim.
  img.FillCircle(c, c, c - 1, kBodyRim);
  img.FillCircle(c, c, c - std::max(2.0f, s * 0.07f),
                 Paint::Radial(c * 0.8f, c * 0.75f, c, kBodyFill, Color{0.84f, 0.82f, 0.79f, 1}));
  return img;
}

namespace {
constexpr Color kBoneFill{0.98f, 0.96f, 0.86f, 1};
constexpr Color kBoneRim{0.35f, 0.33f, 0.26f, 1};
constexpr Color kSocket{0.12f, 0.14f, 0.08f, 1};
}  // namespace

Image Bone(float widthUnits, float lengthUnits) {
  int w = Px(widthUnits), h = Px(lengthUnits);
  Image img(w, h);
  const float c = w * 0.5f, knob = w * 0.22f, shaft = w * 0.13f;
  // The whole silhouette goes down in the rim colour before any fill. Rimming each shape in turn
  // would leave dark lines where the shaft meets the knobs.
  for (auto [fill, grow] : {std::pair{kBoneRim, 2.0f}, std::pair{kBoneFill, 0.0f}}) {
    img.FillCapsule(c, knob * 1.6f, c, h - knob * 1.6f, shaft + grow, fill);
    for (float y : {knob * 1.3f, h - knob * 1.3f})
      for (float dx : {-knob * 0.8f, knob * 0.8f}) img.FillCircle(c + dx, y, knob + grow, fill);
  }
  return img;
}

Image Skull(float radiusUnits) {
  int s = Px(radiusUnits * 2);
  Image img(s, s);
  // Measures are in twentieths of the picture's side, so the drawing keeps its proportions at any
  // radius.
  const float c = s * 0.5f, u = s / 20.0f;
  // Rows run downwards: the cranium above, the jaw below it.
  for (auto [fill, grow] : {std::pair{kBoneRim, 0.75f * u}, std::pair{kBoneFill, 0.0f}}) {
    img.FillCircle(c, c - 1.0f * u, 6.2f * u + grow, fill);
    // Growing a rectangle evenly moves its corner out by `grow` and adds twice that to each side.
    // The jaw starts above the cranium's lowest point, so the two fills merge.
    img.FillRoundedRect(c - 3.6f * u - grow, c + 1.5f * u - grow, 7.2f * u + 2 * grow, 4.5f * u + 2 * grow, 1.5f * u, fill);
  }
  for (float dx : {-2.5f * u, 2.5f * u}) img.FillCircle(c + dx, c - 0.8f * u, 1.7f * u, kSocket);
  img.FillPolygon({{c, c + 1.2f * u}, {c - 0.9f * u, c + 2.7f * u}, {c + 0.9f * u, c + 2.7f * u}}, kSocket);
  for (int i = -1; i <= 1; ++i) img.FillRect(c + i * 1.6f * u - 0.25f * u, c + 4.0f * u, 0.5f * u, 1.5f * u, kSocket);
  return img;
}

// Expects a variant from 0 to kFaceCount - 1. Only the mouth wraps larger numbers; the pupils and
// brows use the number as given.
Image Face(int variant, float radiusUnits) {
  int s = Px(radiusUnits * 2);
  Image img(s, s);
  float c = s * 0.5f, u = s / 20.0f;
  // Eyes: white balls with tiny pupils, rolled differently per variant.
  float eyeDx = 4.2f * u, eyeY = c - 2.5f * u, eyeR = 2.6f * u + variant % 2 * 0.6f * u;
  for (int side = -1; side <= 1; side += 2) {
    float ex = c + side * eyeDx;
    img.FillCircle(ex, eyeY, eyeR + 0.6f * u, kInk);
    img.FillCircle(ex, eyeY, eyeR, Color::White());
    float px = ex + (variant == 2 ? side * 0.9f * u : (variant == 3 ? -0.8f * u : 0));
    // Rows run downwards, so the negative offset rolls variant 1's pupils up. Variant 2's part
    // outwards and variant 3's both look left.
    float py = eyeY + (variant == 1 ? -0.9f * u : 0.4f * u);
    img.FillCircle(px, py, 0.9f * u, kInk);
  }
  // Mouth: a scream, a grimace, a gasp, a wail.
  Color mouth{0.35f, 0.02f, 0.04f, 1};
  switch (variant % kFaceCount) {
    case 0: img.FillEllipse(c, c + 4.5f * u, 3.2f * u, 3.8f * u, 0, mouth); break;
    case 1:
      img.FillRoundedRect(c - 4.5f * u, c + 3.0f * u, 9 * u, 3.2f * u, 1.2f * u, mouth);
      img.FillRect(c - 3.8f * u, c + 3.4f * u, 7.6f * u, 1.0f * u, Color::White());
      break;
    case 2: img.FillCircle(c, c + 4.8f * u, 2.2f * u, mouth); break;
    default:
      img.FillEllipse(c, c + 5.0f * u, 4.2f * u, 2.6f * u, 0, mouth);
      img.FillEllipse(c, c + 6.0f * u, 2.0f * u, 1.0f * u, 0, Color{0.9f, 0.35f, 0.4f, 1});
      break;
  }
  // Brows.
  img.FillCapsule(c - 6 * u, eyeY - 4 * u, c - 2 * u, eyeY - 3 * u - variant * 0.4f * u, 0.6f * u, kInk);
  // Mirrors the left brow. The inner end climbs 0.4 of a unit per variant: it is a full unit below
  // the outer end for variant 0 and slightly above it for variant 3.
  img.FillCapsule(c + 2 * u, eyeY - 3 * u - variant * 0.4f * u, c + 6 * u, eyeY - 4 * u, 0.6f * u, kInk);
  return img;
}

Image SlicedOverlay(float widthUnits, float lengthUnits) {
  int w = Px(widthUnits), h = Px(lengthUnits);
  Image img(w, h);
  float r = w * 0.5f;
  // A raw red end and a gash across the middle.
  img.FillCircle(r, r, r * 0.85f, kCut);
  img.FillCircle(r, r, r * 0.45f, Color{0.95f, 0.75f, 0.7f, 1});
  // Runs from 55% of the height at the left to 45% at the right, so the gash slants.
  img.FillCapsule(w * 0.15f, h * 0.55f, w * 0.85f, h * 0.45f, std::max(1.5f, w * 0.1f), kCut);
  return img;
}

Image Droplet() {
  Image img(32, 32);
  img.FillCircle(16, 16, 13, Paint::Radial(13, 12, 14, Color::White(), Color{0.8f, 0.8f, 0.8f, 1}));
  return img;
}

Image Splat(int seed) {
  // The shape depends on the seed alone, so a given seed repeats its splat. The unsigned cast
  // makes the multiplication wrap instead of overflowing.
  Random rng(static_cast<uint64_t>(seed) * 7919 + 13);
  Image img(128, 128);
  std::vector<float> radii;
  for (int i = 0; i < 14; ++i) radii.push_back(rng.Range(30.0f, 46.0f));
  img.FillBlob(64, 64, radii, rng.Range(0.0f, 360.0f), Color::White());
  for (int i = 0; i < 7; ++i) {
    // Distance and angle are drawn in separate statements because C++ does not fix the order of
    // calls within one expression, and a swapped order would change the shape for the same seed. A
    // far, small drop (58 out, radius 3) stands clear of the blob's largest radius, 46.
    const float reach = rng.Range(44.0f, 58.0f);
    const float angle = rng.Range(0.0f, 360.0f);
    Vec2 d = Vec2{1, 0}.Rotated(angle) * reach;
    img.FillCircle(64 + d.x, 64 + d.y, rng.Range(3.0f, 7.0f), Color::White());
  }
  return img;
}

Image SoftDot(int sizePx) {
  Image img(sizePx, sizePx);
  float c = sizePx * 0.5f;
  // The outer stop is white with zero alpha, so only the opacity changes towards the edge, not the
  // colour.
  img.FillCircle(c, c, c, Paint::Radial(c, c, c, Color::White(), Color{1, 1, 1, 0}));
  return img;
}

Painting BoardPainting(int widthPx, int heightPx) {
  Image img(widthPx, heightPx, Color{0.45f, 0.29f, 0.16f, 1});
  co_await Painting::Pause{};
  // A fixed seed makes every board of one size identical. Adding, removing or reordering draws
  // changes all the grain and marks after that point.
  Random rng(4242);
  int planks = 6;
  float ph = static_cast<float>(heightPx) / planks;
  for (int i = 0; i < planks; ++i) {
    float shade = rng.Range(-0.05f, 0.05f);
    Color top{0.62f + shade, 0.42f + shade, 0.24f + shade, 1};
    Color bottom{0.52f + shade, 0.34f + shade, 0.18f + shade, 1};
    // The plank a band of rows at a time, then its grain: each stretch well under a millisecond.
    const Paint plank = Paint::Linear(0, i * ph, top, 0, (i + 1) * ph, bottom);
    // Rounding the end up and the start down leaves no row unpainted at a fractional border. With
    // a height of 1000, plank 0 covers rows 0 to 166 in seven bands and plank 1 starts again at
    // row 166.
    const int plankEnd = static_cast<int>(std::ceil((i + 1) * ph));
    for (int row = static_cast<int>(i * ph); row < plankEnd; row += kRowsPerStretch) {
      img.ClipRows(row, std::min(row + kRowsPerStretch, plankEnd));
      // The full plank is filled each time and the clip picks the rows, so the gradient runs on
      // across bands without seams. The 2 pixels left at top and bottom show the dark base as a
      // gap between planks.
      img.FillRect(0, i * ph + 2, static_cast<float>(widthPx), ph - 4, plank);
      co_await Painting::Pause{};
    }
    // Without this the grain would appear only in the plank's last band.
    img.Unclip();
    // Grain: long faint streaks.
    for (int g = 0; g < 10; ++g) {
      // Starting 6 pixels inside and drifting at most 3 keeps a streak in its own plank. The range
      // needs planks at least 12 pixels high, so a board of at least 72.
      float y = i * ph + rng.Range(6.0f, ph - 6);
      float x0 = rng.Range(0.0f, static_cast<float>(widthPx)), len = rng.Range(80.0f, 400.0f);
      img.FillCapsule(x0, y, x0 + len, y + rng.Range(-3.0f, 3.0f), 1.2f, Color{0.35f, 0.22f, 0.12f, 0.25f});
    }
    co_await Painting::Pause{};
  }
  // Knife marks.
  for (int k = 0; k < 18; ++k) {
    float x = rng.Range(0.0f, static_cast<float>(widthPx)), y = rng.Range(0.0f, static_cast<float>(heightPx));
    const float length = rng.Range(30.0f, 90.0f);
    const float angle = rng.Range(0.0f, 360.0f);
    Vec2 d = Vec2{1, 0}.Rotated(angle) * length;
    img.FillCapsule(x, y, x + d.x, y + d.y, 1.0f, Color{0.9f, 0.8f, 0.65f, 0.25f});
    // Pauses after the 6th, 12th and 18th mark.
    if (k % 6 == 5) co_await Painting::Pause{};
  }
  co_return img;
}

Image Board(int widthPx, int heightPx) { return BoardPainting(widthPx, heightPx).Finish(); }

Image Panel() {
  Image img(96, 96);
  // Corners take 28 of the 96 pixels, so slice borders must be at least that wide or the curves
  // stretch with the middle.
  img.FillRoundedRect(0, 0, 96, 96, 28, Color{0.06f, 0.06f, 0.08f, 0.88f});
  img.StrokeRoundedRect(0, 0, 96, 96, 28, 4, Color{1, 1, 1, 0.25f});
  return img;
}

Image ButtonFace() {
  Image img(96, 96);
  img.FillRoundedRect(0, 4, 96, 92, 30, Color{0, 0, 0, 0.35f});
  // The face ends at row 90 and the shadow at 96, which leaves a 6-pixel lip below the button.
  img.FillRoundedRect(0, 0, 96, 90, 30, Paint::Linear(0, 0, Color::White(), 0, 90, Color{0.85f, 0.85f, 0.85f, 1}));
  return img;
}

Image Bar() {
  Image img(64, 32);
  img.FillRoundedRect(0, 0, 64, 32, 14, Color::White());
  return img;
}

Image Heart() {
  Image img(96, 96);
  Color red{0.9f, 0.12f, 0.15f, 1};
  img.FillCircle(30, 34, 22, red);
  img.FillCircle(66, 34, 22, red);
  // The triangle's top corners, at x 10 and 86, lie almost on the circles' edges at row 42 (about
  // 9.5 and 86.5), so the outline runs on without a step.
  img.FillPolygon({{10, 42}, {86, 42}, {48, 86}}, red);
  img.FillCircle(28, 28, 7, Color{1, 1, 1, 0.5f});
  return img;
}

Image SawIcon() {
  Image img(128, 128);
  std::vector<Vec2> teeth;
  for (int i = 0; i < 32; ++i) {
    // Alternating 32 points between tip and notch gives 16 teeth.
    float r = i % 2 == 0 ? 62.0f : 50.0f;
    teeth.push_back(Vec2{64, 64} + Vec2{1, 0}.Rotated(i * 360.0f / 32) * r);
  }
  img.FillPolygon(teeth, Color{0.78f, 0.8f, 0.84f, 1});
  img.FillCircle(64, 64, 44, Paint::Radial(54, 54, 50, Color{0.95f, 0.96f, 1, 1}, Color{0.6f, 0.62f, 0.68f, 1}));
  img.DrawRing(64, 64, 30, 3, Color{0.5f, 0.5f, 0.55f, 1});
  img.FillCircle(64, 64, 10, Color{0.3f, 0.3f, 0.35f, 1});
  return img;
}

Painting GlowRingPainting() {
  Image img(kGlowRingSize, kGlowRingSize);
  // A soft halo that leaves the middle clear, so the icon it rings stays readable.
  const float c = kGlowRingSize * 0.5f;
  // The radius is in fixed pixels, so changing kGlowRingSize moves the centre but does not scale
  // the ring.
  img.DrawRing(c, c, 78, 22, Color{1, 1, 1, 0.95f});
  co_await Painting::Pause{};
  // The blur is a stepped painting too. Pausing after each unfinished step hands its stretches on
  // to whoever steps this one. The image has been moved into it, so `img` must not be used
  // afterwards.
  Painting blur = BlurPainting(std::move(img), 8);
  while (!blur.Step()) co_await Painting::Pause{};
  co_return blur.Finish();
}

Image GlowRing() { return GlowRingPainting().Finish(); }

Image GhostIcon() {
  Image img(96, 96);
  // A sheet-ghost: round head, wavy hem, two dark eyes; white so the panel can tint it.
  std::vector<Vec2> body{{18, 44}};
  for (int i = 0; i <= 20; ++i) {
    // Half a turn from the left shoulder (18, 44) over the top to the right one (78, 44); the hem
    // then closes the outline from right to left.
    float a = 180.0f + 180.0f * static_cast<float>(i) / 20;
    body.push_back(Vec2{48, 44} + Vec2{1, 0}.Rotated(a) * 30);
  }
  body.push_back({78, 84});
  for (int i = 1; i <= 5; ++i) {
    float x = 78 - 12.0f * static_cast<float>(i);
    // Only odd steps lift the midpoint, which cuts three notches into the hem, at x 72, 48 and 24.
    body.push_back({x + 6, i % 2 ? 74.0f : 84.0f});
    body.push_back({x, 84});
  }
  img.FillPolygon(body, Color::White());
  img.FillEllipse(38, 40, 6, 8, 0, Color{0.1f, 0.1f, 0.14f, 1});
  img.FillEllipse(58, 40, 6, 8, 0, Color{0.1f, 0.1f, 0.14f, 1});
  return img;
}

Painting SawBladePainting(int sizePx) {
  Image img(sizePx, sizePx);
  const float c = static_cast<float>(sizePx) / 2, r = c - 2;
  // Hooked teeth: each rises steeply and falls back slowly, so the disk reads as turning.
  std::vector<Vec2> teeth;
  constexpr int kTeeth = 24;
  for (int i = 0; i < kTeeth; ++i) {
    const float a = static_cast<float>(i) * 360.0f / kTeeth;
    teeth.push_back(Vec2{c, c} + Vec2{1, 0}.Rotated(a) * (r * 0.8f));
    // The tip is 3 degrees after its notch and the next notch 12 degrees after the tip, which
    // gives the hook.
    teeth.push_back(Vec2{c, c} + Vec2{1, 0}.Rotated(a + 3) * r);
  }
  // Every pixel of the disk is weighed against every tooth: a few bands of rows at a time.
  const int band = std::max(1, sizePx / 4);
  // The band is at least one row, since a step of zero would never end the loop. A 256-pixel blade
  // takes four bands of 64.
  for (int row = 0; row < sizePx; row += band) {
    img.ClipRows(row, row + band);
    img.FillPolygon(teeth, Color{0.72f, 0.74f, 0.78f, 1});
    co_await Painting::Pause{};
  }
  // The disk and hub must be drawn unclipped, or they would show only in the last band.
  img.Unclip();
  img.FillCircle(c, c, r * 0.8f, Paint::Radial(c * 0.8f, c * 0.8f, r, Color{0.97f, 0.98f, 1, 1}, Color{0.5f, 0.52f, 0.58f, 1}));
  img.DrawRing(c, c, r * 0.56f, r * 0.05f, Color{0.45f, 0.46f, 0.5f, 1});
  for (int i = 0; i < 3; ++i) {
    const Vec2 slot = Vec2{c, c} + Vec2{1, 0}.Rotated(static_cast<float>(i) * 120) * (r * 0.36f);
    img.FillCircle(slot.x, slot.y, r * 0.07f, Color{0.35f, 0.36f, 0.4f, 1});
  }
  img.FillCircle(c, c, r * 0.16f, Color{0.25f, 0.25f, 0.3f, 1});
  img.FillCircle(c, c, r * 0.07f, Color{0.75f, 0.75f, 0.8f, 1});
  co_return img;
}

Image SawBlade(int sizePx) { return SawBladePainting(sizePx).Finish(); }

Image PauseIcon() {
  Image img(96, 96);
  img.FillRoundedRect(22, 16, 18, 64, 6, Color::White());
  img.FillRoundedRect(56, 16, 18, 64, 6, Color::White());
  return img;
}

Image DropIcon() {
  Image img(96, 96);
  img.FillCircle(48, 58, 26, Color::White());
  img.FillPolygon({{24, 52}, {72, 52}, {48, 8}}, Color::White());
  img.FillCircle(40, 58, 7, Color{1, 1, 1, 0.6f});
  return img;
}

Image VideoIcon() {
  Image img(128, 96);
  const Color body{0.95f, 0.3f, 0.25f, 1};
  img.FillRoundedRect(8, 20, 80, 58, 12, body);
  img.FillPolygon({{84, 49}, {120, 24}, {120, 74}}, body);
  img.FillPolygon({{36, 34}, {36, 64}, {62, 49}}, Color::White());
  return img;
}

Image SoundStrike() {
  Image img(96, 96);
  // The wider dark bar goes first and leaves a 3-pixel outline around the red one.
  img.FillCapsule(16, 16, 80, 80, 9, Color{0.1f, 0.05f, 0.05f, 0.9f});
  img.FillCapsule(16, 16, 80, 80, 6, Color{0.9f, 0.15f, 0.12f, 1});
  return img;
}

// The fade's radius, 128, equals both the height and half the width, so the glow reaches zero at
// the top and at both bottom corners and shows no cut edge.
Image EdgeGlow() {
  Image img(256, 128);
  // Brightest at the middle of the bottom edge (the picture's last row), gone at its top.
  img.FillRect(0, 0, 256, 128, Paint::Radial(128, 128, 128, Color{1, 0.08f, 0.05f, 0.95f}, Color{1, 0.08f, 0.05f, 0}));
  return img;
}

Image White() { return Image(8, 8, Color::White()); }

}  // namespace hm::pictures
