/*
 * Checks the drawing layer from the pixel up: shapes and blending on CPU pictures, then a
 * renderer's frames, then text. Most cases draw something small, read the result back into an
 * Image and compare bytes, areas or bounds worked out by hand or made a slower, plainer way.
 * RendererTest runs its cases on two backends through one fixture, while text and the
 * large-triangle cases use the headless one alone. Several tests go through a fixed series of
 * steps on one renderer or cache, so that what an earlier step left behind is put to the test by
 * the next; their order matters.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/Font.h"
#include "platform/gfx/FontFiles.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFile.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/SoftwareTriangles.h"
#include "platform/gfx/SurfaceImage.h"
#include "platform/gfx/TextCache.h"
#include "platform/gfx/TexelMemory.h"

namespace hm::test {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Channels are held as ints rather than bytes, so a difference such as 3 - 250 comes out negative
// and std::abs gives the true distance.
struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

// Pixels lie row after row, four bytes each, with no padding: (52, 31) in a 64-wide picture starts
// at byte (31 * 64 + 52) * 4 = 8144. There is no bounds check, so callers keep x and y inside the
// picture; GetPixel is the one to use where a coordinate may fall outside.
Rgba At(const Image& image, int x, int y) {
  const std::uint8_t* p = image.Data() + (static_cast<size_t>(y) * image.Width() + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

std::string Show(Rgba c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}

// The tolerance holds for each channel on its own and is inclusive, so 0 asks for the exact bytes.
// A mismatch is recorded without stopping the test, which lets one run report several wrong
// points.
void ExpectNear(Rgba actual, Rgba expected, int tolerance, const std::string& where) {
  EXPECT_TRUE(std::abs(actual.r - expected.r) <= tolerance &&
              std::abs(actual.g - expected.g) <= tolerance &&
              std::abs(actual.b - expected.b) <= tolerance &&
              std::abs(actual.a - expected.a) <= tolerance)
      << where << ": expected " << Show(expected) << ", got " << Show(actual);
}

/// Covered area in pixels: the sum of alpha.
/// Pixels that differ at all between two pictures of one size.
int Differing(const Image& a, const Image& b) {
  int differing = 0;
  // The walk follows the size of `a` alone, so rows or columns that only `b` has would go unseen.
  // A pixel counts once however many of its channels differ.
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) differing += !(a.GetPixel(x, y) == b.GetPixel(x, y));
  return differing;
}

// A fully covered pixel adds 1 and a half covered one (alpha 128) about 0.5, so the sum comes
// close to a shape's geometric area wherever its edges fall on the pixel grid. This works only for
// shapes painted in an opaque colour on a clear picture, where alpha is nothing but coverage.
double Area(const Image& image) {
  double sum = 0.0;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) sum += At(image, x, y).a / 255.0;
  }
  return sum;
}

// Counts alphas strictly between 0 and 255, which for an opaque colour are the pixels on a shape's
// soft edge.
int CountPartial(const Image& image) {
  int n = 0;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) n += At(image, x, y).a > 0 && At(image, x, y).a < 255;
  }
  return n;
}

/// Bounds [x0, x1) x [y0, y1) of the pixels that pass; all zero when none do.
struct Bounds {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0, count = 0;
};

Bounds Find(const Image& image, const std::function<bool(Rgba)>& lit) {
  // The box starts inside out, with x0 at the width and x1 at 0, so the first pixel that passes
  // sets all four sides. The right and bottom sides are one past the last pixel: columns 16 to 23
  // give x0 = 16 and x1 = 24, so x1 - x0 is the width.
  Bounds b{image.Width(), image.Height(), 0, 0, 0};
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      if (!lit(At(image, x, y))) continue;
      b.x0 = std::min(b.x0, x);
      b.y0 = std::min(b.y0, y);
      b.x1 = std::max(b.x1, x + 1);
      b.y1 = std::max(b.y1, y + 1);
      ++b.count;
    }
  }
  // With no hit the box is still inside out, so an all-zero one is returned in its place.
  return b.count ? b : Bounds{};
}

// Alpha is ignored, since a frame cleared to opaque black has alpha 255 everywhere. Something
// drawn in pure black therefore goes unnoticed, which is why the tests draw in bright colours.
bool NotBlack(Rgba c) { return c.r + c.g + c.b > 0; }

// ---------------------------------------------------------------- Image

TEST(ImageTest, CircleIsSolidInsideEmptyOutsideAndSoftOnItsEdge) {
  Image image(64, 64);
  image.FillCircle(32.0f, 32.0f, 20.3f, Color{1, 0, 0, 1});
  ExpectNear(At(image, 32, 32), {255, 0, 0, 255}, 0, "centre");
  ExpectNear(At(image, 2, 2), {0, 0, 0, 0}, 0, "corner");
  // The rim is 2 * pi * 20.3, about 127 pixels long, so 40 partly covered pixels is a low bar that
  // a hard-edged circle still misses.
  EXPECT_GT(CountPartial(image), 40) << "edge pixels should be partly covered";
  // Pixel (52, 31): centre 20.5 from the middle, so about 30% covered.
  EXPECT_NEAR(At(image, 52, 31).a, 0.3 * 255, 20);
}

TEST(ImageTest, ShapesCoverTheirGeometricArea) {
  struct Case {
    const char* name;
    std::function<void(Image&)> draw;
    double area;
  };
  const Color c{0, 0, 1, 1};
  // The expected areas come from plain geometry. The ring's 30 is the middle of its band: pi * (33
  // * 33 - 27 * 27) equals 2 * pi * 30 * 6. The rounded rect loses four 12 px corner squares less
  // the quarter circles in them, (4 - pi) * 144. The outline lies inside its rectangle, so a 4 px
  // stroke leaves a hole of 70 - 8 by 50 - 8, which is 62 * 42.
  const std::vector<Case> cases = {
      {"circle", [&](Image& i) { i.FillCircle(50, 50, 30, c); }, kPi * 900},
      {"ellipse turned", [&](Image& i) { i.FillEllipse(50, 50, 35, 15, 30, c); }, kPi * 35 * 15},
      {"ring", [&](Image& i) { i.DrawRing(50, 50, 30, 6, c); }, 2 * kPi * 30 * 6},
      {"capsule", [&](Image& i) { i.FillCapsule(20, 30, 80, 70, 8, c); },
       16 * std::hypot(60.0, 40.0) + kPi * 64},
      {"rounded rect", [&](Image& i) { i.FillRoundedRect(10, 20, 70, 50, 12, c); },
       70 * 50 - (4 - kPi) * 144},
      {"rect outline", [&](Image& i) { i.StrokeRoundedRect(10, 20, 70, 50, 0, 4, c); },
       70 * 50 - 62 * 42},
      {"square clockwise",
       [&](Image& i) {
         i.FillPolygon({{10, 10}, {90, 10}, {90, 90}, {10, 90}}, c);
       },
       6400},
      {"triangle anticlockwise",
       [&](Image& i) {
         // These points run the other way round from the square's, so the fill may not depend on
         // winding. The area is half of 80 * 80.
         i.FillPolygon({{10, 10}, {10, 90}, {90, 90}}, c);
       },
       3200},
      {"concave L",
       [&](Image& i) {
         // An 80 px square less its 40 px top-right notch: 6400 - 1600 = 4800. Filling the hull
         // instead would be caught.
         i.FillPolygon({{10, 10}, {50, 10}, {50, 50}, {90, 50}, {90, 90}, {10, 90}}, c);
       },
       4800},
      {"round blob",
       [&](Image& i) {
         // Five equal radii must give a plain circle of radius 25, which makes the expected area
         // simply pi * 625.
         i.FillBlob(50, 50, {25, 25, 25, 25, 25}, 17, c);
       },
       kPi * 625},
  };
  for (const Case& test : cases) {
    // A new clear picture for each shape, because Area sums the whole picture and leftovers from
    // the last shape would count too.
    Image image(100, 100);
    test.draw(image);
    EXPECT_NEAR(Area(image), test.area, test.area * 0.01) << test.name;
  }
}

TEST(ImageTest, TaperedCapsuleFollowsBothRadii) {
  Image image(100, 40);
  // The radius falls from 12 at x = 15 to 3 at x = 85. Pixels are judged at their centres: (50,
  // 13) is 6.5 px off the axis at y = 20, inside the 7.5 px radius halfway along, while (50, 10)
  // is 9.5 px off and outside. A capsule of one radius throughout would fail at one end or the
  // other.
  image.FillCapsule(15, 20, 85, 20, 12, 3, Color{1, 1, 1, 1});
  EXPECT_EQ(At(image, 15, 9).a, 255) << "10 px above the wide end is inside";
  EXPECT_EQ(At(image, 85, 23).a, 0) << "3.5 px off the narrow end's axis is outside";
  EXPECT_EQ(At(image, 85, 20).a, 255);
  EXPECT_EQ(At(image, 50, 13).a, 255) << "halfway the radius is about 7.5";
  EXPECT_EQ(At(image, 50, 10).a, 0);
}

TEST(ImageTest, SoftEdgeWidensTheRampButKeepsTheArea) {
  Image sharp(80, 80), soft(80, 80);
  sharp.FillCircle(40, 40, 25, Color{1, 1, 1, 1});
  soft.FillCircle(40, 40, 25, Color{1, 1, 1, 1}, 8.0f);
  EXPECT_GT(CountPartial(soft), 4 * CountPartial(sharp));
  // The ramp has to straddle the true edge, so that what it takes from the inside it gives back
  // outside. One that only grew inwards or outwards would shift the area by far more than 2%.
  EXPECT_NEAR(Area(soft), Area(sharp), Area(sharp) * 0.02);
}

TEST(ImageTest, GradientsRampBetweenTheirColours) {
  // The gradient runs from 0.5 to 100.5 because a pixel is painted by the colour at its centre.
  // Pixel 0 then sits exactly on the first colour, pixel 100 on the last, and pixel 50 at (50.5 -
  // 0.5) / 100 = 0.5, which gives 127.5 in red and blue.
  Image linear(101, 4);
  linear.FillRect(0, 0, 101, 4,
                  Paint::Linear(0.5f, 0, Color{1, 0, 0, 1}, 100.5f, 0, Color{0, 0, 1, 1}));
  ExpectNear(At(linear, 0, 1), {255, 0, 0, 255}, 1, "start");
  ExpectNear(At(linear, 50, 1), {128, 0, 128, 255}, 2, "middle");
  ExpectNear(At(linear, 100, 1), {0, 0, 255, 255}, 1, "end");

  // Pixel (30, 20) has its centre 10 px from the gradient's, half of the radius 20. The corner
  // pixel is 20 px off on both axes, about 28 px away, and must stay at the outer colour rather
  // than run on past it.
  Image radial(41, 41);
  radial.FillRect(0, 0, 41, 41,
                  Paint::Radial(20.5f, 20.5f, 20, Color{1, 1, 1, 1}, Color{0, 0, 0, 1}));
  ExpectNear(At(radial, 20, 20), {255, 255, 255, 255}, 1, "centre");
  ExpectNear(At(radial, 30, 20), {128, 128, 128, 255}, 3, "half radius");
  ExpectNear(At(radial, 0, 0), {0, 0, 0, 255}, 0, "beyond the radius");

  // Fading out keeps the colour: no grey fringe on a glow.
  Image fade(101, 1);
  fade.FillRect(0, 0, 101, 1, Paint::Linear(0.5f, 0, Color{1, 0, 0, 1}, 100.5f, 0, Color::Clear()));
  ExpectNear(At(fade, 50, 0), {255, 0, 0, 128}, 2, "half faded");
}

TEST(ImageTest, BlendIsOverWithStraightAlpha) {
  Image image(2, 1, Color{0, 0, 1, 1});
  image.SetPixel(1, 0, Color::Clear());
  // Half red over opaque blue mixes the colours and stays opaque. Over a clear pixel the result
  // keeps full red with alpha 128; the colour is not multiplied by alpha, so a second layer or a
  // saved file gets the true red.
  image.BlendPixel(0, 0, Color{1, 0, 0, 0.5f});
  image.BlendPixel(1, 0, Color{1, 0, 0, 0.5f});
  ExpectNear(At(image, 0, 0), {128, 0, 128, 255}, 1, "over opaque blue");
  ExpectNear(At(image, 1, 0), {255, 0, 0, 128}, 1, "over nothing");

  Image top(4, 4, Color{0, 1, 0, 1});
  Image base(6, 6);
  // Placed at (4, -2), the 4 x 4 picture would cover columns 4 to 7 and rows -2 to 1. The 6 x 6
  // base keeps columns 4 and 5 of rows 0 and 1, so the area is 4 pixels at half alpha, 2 in all.
  base.Draw(top, 4, -2, 0.5f);  // only the 2 x 2 overlap lands
  EXPECT_NEAR(Area(base), 4 * 0.5, 0.05);
  ExpectNear(At(base, 5, 1), {0, 255, 0, 128}, 1, "inside the overlap");
}

// A colour becomes bytes rounded as lround rounds them, halves away from zero included, and
// out-of-range or NaN values clamp: every picture the game paints goes through this.
TEST(ImageTest, ColoursBecomeBytesRoundedAsLroundDoes) {
  std::vector<float> values{-1.0f, -0.0f, 0.0f, 1e-30f, 1.0f, 2.0f, std::nanf("")};
  for (int k = 0; k <= 255; ++k)
    for (const float nudge : {-1e-4f, 0.0f, 1e-4f}) {
      // Halves are where ways of rounding part: 0.5 has to become 1, while rounding to even would
      // give 0. The nudge puts further values just below and just above each half. For k = 255 the
      // value is over 1 and has to clamp to 255.
      values.push_back((static_cast<float>(k) + 0.5f + nudge) / 255.0f);
      // Values on and right beside a whole byte: 1e-4 is about 0.03 of a byte step, so they must
      // come back as k. The ends slip just below 0 and just above 1 and clamp.
      values.push_back(static_cast<float>(k) / 255.0f + nudge);
    }
  Image image(1, 1);
  for (const float v : values) {
    image.SetPixel(0, 0, Color{v, v, v, v});
    // NaN is tested before the clamp because std::clamp hands NaN back unchanged, both its
    // comparisons being false, and lround has no defined result for it.
    const float t = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f) * 255.0f;
    EXPECT_EQ(image.Data()[0], static_cast<std::uint8_t>(std::lround(t))) << "value " << v;
  }
}

// Drawing a picture takes clear, opaque and onto-clear pixels as bytes; every byte must still be
// what blending each pixel gives.
// The same from SDL's ARGB pixels (a text line straight from SDL_ttf), and onto a clear picture
// (a text block's first layer), whose results are remembered by alpha for pixels of one colour.
TEST(ImageTest, DrawingAPictureIsBlendingEachOfItsPixels) {
  auto pattern = [](int w, int h, int seed) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // `v` makes about a fifth of the pixels fully clear and a fifth opaque, and spreads the
        // rest over the alphas between, so the shortcuts and the full blend meet within one
        // picture. For seed 1, pixel (0, 1) gives (17 + 7) % 5 = 4 and so an alpha of 30 / 255.
        // Rows of the single colour use sixths instead, which repeat after 7 columns.
        const int v = (x * 31 + y * 17 + seed * 7) % 5;
        const float a = v == 0 ? 0.0f : v == 1 ? 1.0f : static_cast<float>((x * 13 + y * 29 + seed) % 256) / 255.0f;
        // Every other row one colour, so that alphas come up again in the same colour and in others.
        const Color c = y % 2 ? Color{static_cast<float>(x % 7) / 6, static_cast<float>(y % 5) / 4, 0.3f, a}
                              : Color{0.9f, 0.2f, 0.1f, static_cast<float>((x * 5) % 7) / 6};
        image.SetPixel(x, y, c);
      }
    return image;
  };
  auto argb = [](const Image& image) {
    // Twice the pixels are allocated and the second half of each row stays zero. A reader that
    // took the row length from the width would pick up that padding and be caught. The row length
    // handed to DrawArgb is likewise Width() * 2, counted in pixels and not in bytes.
    std::vector<std::uint32_t> pixels(static_cast<size_t>(image.Width()) * image.Height() * 2);
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) {
        const std::uint8_t* p = image.Data() + (static_cast<size_t>(y) * image.Width() + x) * 4;
        // Rows twice as long as the picture, as a surface's pitch may be.
        pixels[static_cast<size_t>(y) * image.Width() * 2 + x] =
            std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
      }
    return pixels;
  };
  struct Case {
    const char* name;
    int x, y;
    float opacity;
    bool clear;
  };
  for (const Case& c : {Case{"inside", 2, 3, 1.0f, false}, Case{"faded", 2, 3, 0.6f, false},
                        Case{"past two edges", -4, 9, 1.0f, false}, Case{"past the other two", 11, -5, 1.0f, false},
                        Case{"stronger than opaque", 1, 1, 1.5f, false}, Case{"faded onto clear", 2, 3, 0.9f, true},
                        Case{"onto clear", 2, 3, 1.0f, true}}) {
    // The 12 x 10 picture lands on one of 16 x 14. At (-4, 9) it hangs over the left and bottom
    // edges, at (11, -5) over the right and top, so the four sides are clipped between the two
    // cases. At (2, 3) it fits whole.
    const Image top = pattern(12, 10, 1), under = c.clear ? Image(16, 14) : pattern(16, 14, 2);
    Image drawn = under, fromArgb = under, blended = under;
    drawn.Draw(top, c.x, c.y, c.opacity);
    const std::vector<std::uint32_t> pixels = argb(top);
    fromArgb.DrawArgb(pixels.data(), top.Width() * 2, top.Width(), top.Height(), c.x, c.y, c.opacity);
    // The reference takes the slow way, one BlendPixel for each source pixel. It also calls it for
    // pixels off the picture, such as column -4, and relies on those being ignored.
    for (int j = 0; j < top.Height(); ++j)
      for (int i = 0; i < top.Width(); ++i) blended.BlendPixel(c.x + i, c.y + j, top.GetPixel(i, j), c.opacity);
    int off = 0, offArgb = 0;
    // The whole target is compared, 16 * 14 * 4 = 896 bytes, so a stray write beside the drawn
    // picture shows as well as a wrong blend.
    for (int i = 0; i < 16 * 14 * 4; ++i) {
      off += drawn.Data()[i] != blended.Data()[i];
      offArgb += fromArgb.Data()[i] != blended.Data()[i];
    }
    EXPECT_EQ(off, 0) << c.name;
    EXPECT_EQ(offArgb, 0) << c.name << ", from ARGB";
  }
}

// A polygon skips weighing the pixels well inside or outside it: every pixel must still be the
// one weighing it by its distance gives, whatever the shape, the ramp, the paint or the clip.
TEST(ImageTest, APolygonIsEveryPixelWeighedByItsDistance) {
  std::vector<Vec2> teeth;
  // Each of the 24 teeth takes 15 degrees: a root point 50 px from the centre and a tip 62 px out,
  // 3 degrees further on. That makes 48 points with close, narrow edges, and the tips stay between
  // 2 and 126 in the 128 px picture.
  for (int i = 0; i < 24; ++i) {
    teeth.push_back(Vec2{64, 64} + Vec2{1, 0}.Rotated(static_cast<float>(i) * 15) * 50.0f);
    teeth.push_back(Vec2{64, 64} + Vec2{1, 0}.Rotated(static_cast<float>(i) * 15 + 3) * 62.0f);
  }
  struct Case {
    const char* what;
    std::vector<Vec2> points;
    float soft;
    int firstRow, endRow;
  };
  const Case cases[] = {
      {"saw teeth", teeth, 1, 0, 128},
      {"saw teeth, one band", teeth, 1, 40, 72},
      {"a wide ramp", {{10, 10}, {120, 20}, {60, 118}}, 9, 0, 128},
      {"concave", {{4, 4}, {124, 4}, {124, 124}, {64, 30}, {4, 124}}, 1, 0, 128},
      {"crossing itself", {{4, 4}, {124, 124}, {124, 4}, {4, 124}}, 2, 0, 128},
      {"past the picture", {{-40, -30}, {200, 60}, {30, 190}}, 1, 0, 128},
  };
  const Paint paint = Paint::Radial(50, 60, 70, Color{1, 0.9f, 0.2f, 1}, Color{0.2f, 0.1f, 0.6f, 0.8f});
  for (const Case& c : cases) {
    // The ground is a translucent green rather than clear, so a pixel that is wrongly skipped, or
    // touched where it should be left alone, differs from the reference.
    Image got(128, 128, Color{0, 0.3f, 0, 0.5f}), want = got;
    got.ClipRows(c.firstRow, c.endRow);
    want.ClipRows(c.firstRow, c.endRow);
    got.FillPolygon(c.points, paint, c.soft);
    // The box starts inside out, so the first point sets its four sides. It is the bare box of the
    // points, with no margin for the soft edge; the ramp's width goes to FillDistance separately.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const Vec2& p : c.points) {
      minX = std::min(minX, p.x);
      minY = std::min(minY, p.y);
      maxX = std::max(maxX, p.x);
      maxY = std::max(maxY, p.y);
    }
    // The reference asks PolygonDistance about the pixels one by one, with the same paint, ramp
    // and row clip. The two pictures must then match exactly, so a change to how FillPolygon
    // chooses what to skip may not move a single byte.
    want.FillDistance(minX, minY, maxX, maxY,
                      [&](float x, float y) { return PolygonDistance(x, y, c.points); }, paint, c.soft);
    EXPECT_EQ(Differing(got, want), 0) << c.what;
  }
}

TEST(ImageTest, BlurSpreadsWithoutLosingCoverageOrDarkening) {
  Image image(31, 31);
  // The 5 px square sits 13 px from each side of the picture. Three passes of radius 2 reach 6 px
  // at most, so no coverage can fall off the edge and the area must survive but for rounding.
  image.FillRect(13, 13, 5, 5, Color{1, 1, 1, 1});
  const double before = Area(image);
  image.Blur(2, 3);
  EXPECT_NEAR(Area(image), before, before * 0.02);
  EXPECT_LT(At(image, 15, 15).a, 255);
  EXPECT_GT(At(image, 15, 9).a, 0) << "6 px reach after three passes of radius 2";
  // A blur that averaged the colour channels without weighing them by alpha would mix in the
  // colour of clear neighbours and leave a dark rim. Red therefore has to stay at 250 or more
  // wherever anything shows, however faint.
  for (int x = 0; x < 31; ++x) {
    const Rgba c = At(image, x, 15);
    if (c.a > 0) {
      EXPECT_GE(c.r, 250) << "x " << x << " darkened to " << Show(c);
    }
  }
}

TEST(ImageTest, InvalidInputLeavesThePictureAlone) {
  EXPECT_TRUE(Image(0, 5).Empty());
  EXPECT_TRUE(Image(5, -1).Empty());
  // Opaque black all over: a stray white write would show in Find, and one that cleared a pixel
  // would lower the area from exactly 16. The calls below are degenerate in turn: coordinates off
  // the picture, a polygon of two points, a blob without radii and a blur of radius 0.
  Image image(4, 4, Color{0, 0, 0, 1});
  image.SetPixel(-1, 0, Color::White());
  image.SetPixel(4, 4, Color::White());
  image.FillPolygon({{0, 0}, {4, 4}}, Color::White());
  image.FillBlob(2, 2, {}, 0, Color::White());
  image.Blur(0);
  EXPECT_EQ(Area(image), 16.0);
  EXPECT_EQ(Find(image, NotBlack).count, 0);
  // Reading outside the picture is allowed and gives alpha 0, so neighbour lookups at an edge need
  // no check of their own.
  EXPECT_EQ(image.GetPixel(9, 9).a, 0.0f);
}

// ---------------------------------------------------------------- Renderer

/// The GL driver leaks what it allocates once it is unloaded, which hides our own leaks in the
/// sanitizer's report; holding video and the GL library for the whole run keeps it loaded.
void KeepGraphicsDriverLoaded() {
  // A function-local static runs its initialiser once, on the first call, however many tests ask.
  // The subsystem and library are deliberately not given back: SDL counts such requests, so a
  // renderer that later closes its window does not take the last one away. A missing GL library is
  // tolerated, as the window may still open another way.
  static const bool loaded = [] {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_LoadLibrary(nullptr);
    return true;
  }();
  (void)loaded;
}

/// Every drawing case runs on the memory-only software renderer and on a window's renderer
/// (OpenGL through the offscreen driver where the machine has it), which take different paths.
enum class Backend { Headless, Window };

// GoogleTest finds this by the argument's namespace and uses it to print the parameter in failure
// messages, which would otherwise show raw bytes or a number.
void PrintTo(Backend backend, std::ostream* os) {
  *os << (backend == Backend::Headless ? "headless" : "window");
}

// Each case gets a fixture, and so a renderer, of its own; textures and the clear colour do not
// carry over from one case to the next.
class RendererTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    // Both backends are made 64 x 48, so one set of coordinates serves the two. Where no window
    // opens the case is skipped: the macro returns from SetUp and the test body does not run. The
    // headless renderer needs no display, so its failure is a real one.
    if (GetParam() == Backend::Window) {
      KeepGraphicsDriverLoaded();
      if (!renderer.CreateWindow("gfx test", 64, 48, false, false)) {
        GTEST_SKIP() << "no window can be opened here";
      }
    } else {
      ASSERT_TRUE(renderer.CreateHeadless(64, 48));
    }
    // Opaque black is the ground NotBlack relies on to tell drawn pixels from untouched ones.
    renderer.Clear(Color{0, 0, 0, 1});
  }

  // Reads the frame as drawn so far without presenting it. Tests call it in the middle of drawing
  // and carry on, so a read must not disturb what comes after.
  Image Frame() {
    Image frame;
    EXPECT_TRUE(renderer.ReadPixels(frame));
    return frame;
  }

  TextureId Solid(int w, int h, Color c, bool smooth = false) {
    return renderer.CreateTexture(Image(w, h, c), smooth);
  }

  Renderer renderer;
};

// The lambda replaces the numeric suffix, giving names such as
// Backends/RendererTest.FrameIsTheRequestedSize/Window, which can be picked with a filter.
// Suffixes must be unique and made of letters, digits and underscores, so a further backend needs
// its own word here.
INSTANTIATE_TEST_SUITE_P(Backends, RendererTest,
                         ::testing::Values(Backend::Headless, Backend::Window),
                         [](const auto& info) {
                           return info.param == Backend::Headless ? "Headless" : "Window";
                         });

TEST_P(RendererTest, FrameIsTheRequestedSize) {
  EXPECT_EQ(renderer.PixelWidth(), 64);
  EXPECT_EQ(renderer.PixelHeight(), 48);
  const Image frame = Frame();
  EXPECT_EQ(frame.Width(), 64);
  EXPECT_EQ(frame.Height(), 48);
}

TEST_P(RendererTest, TextureLandsCentredOnItsPosition) {
  const TextureId id = Solid(8, 4, Color::White());
  ASSERT_NE(id, 0u);
  EXPECT_EQ(renderer.Size(id).width, 8);
  EXPECT_EQ(renderer.Size(id).height, 4);
  // The position is the centre: 8 x 4 at (20, 20) covers columns 16 to 23 and rows 18 to 21, 32
  // pixels. The exact count also shows that no edge is blurred over a further pixel.
  ASSERT_TRUE(renderer.DrawTexture(id, 20, 20, 8, 4));
  const Bounds b = Find(Frame(), NotBlack);
  EXPECT_EQ(b.x0, 16);
  EXPECT_EQ(b.x1, 24);
  EXPECT_EQ(b.y0, 18);
  EXPECT_EQ(b.y1, 22);
  EXPECT_EQ(b.count, 32);
}

TEST_P(RendererTest, QuarterTurnSwapsTheExtent) {
  ASSERT_TRUE(renderer.DrawTexture(Solid(16, 6, Color::White()), 32, 24, 16, 6, 90.0f));
  const Bounds b = Find(Frame(), NotBlack);
  // After the turn the 16 x 6 picture is 6 wide and 16 tall. One pixel of slack is left because
  // the edges of a turned picture may round differently on the two backends.
  EXPECT_NEAR(b.x1 - b.x0, 6, 1);
  EXPECT_NEAR(b.y1 - b.y0, 16, 1);
}

TEST_P(RendererTest, RotationIsClockwiseAndFlipMirrors) {
  // Two texels, red on the left and green on the right, make direction visible. The first drawing
  // covers columns 6 to 25 and is mirrored, so green comes first. The second is turned by 90
  // degrees and covers rows 14 to 33; a turn the other way would put green on top.
  Image picture(2, 1, Color{1, 0, 0, 1});
  picture.SetPixel(1, 0, Color{0, 1, 0, 1});
  const TextureId id = renderer.CreateTexture(picture, false);
  ASSERT_TRUE(renderer.DrawTexture(id, 16, 24, 20, 10, 0.0f, Color::White(), true));
  ASSERT_TRUE(renderer.DrawTexture(id, 48, 24, 20, 10, 90.0f));
  const Image frame = Frame();
  ExpectNear(At(frame, 9, 24), {0, 255, 0, 255}, 0, "flipped: green on the left");
  ExpectNear(At(frame, 23, 24), {255, 0, 0, 255}, 0, "flipped: red on the right");
  // A clockwise quarter turn on screen takes the left end to the top.
  ExpectNear(At(frame, 48, 17), {255, 0, 0, 255}, 0, "turned: red on top");
  ExpectNear(At(frame, 48, 31), {0, 255, 0, 255}, 0, "turned: green below");
}

TEST_P(RendererTest, ColourMultipliesAndAlphaBlends) {
  renderer.FillRect({32, 0, 32, 48}, Color{1, 1, 1, 1});
  const TextureId id = Solid(4, 4, Color::White());
  // Half alpha and half green give different results over the two grounds. Over black green is 255
  // * 0.5 * 0.5, about 64; over white the ground adds another 127.5, about 191. Blue is 0 from the
  // tint and 128 from the white alone.
  const Color tint{1, 0.5f, 0, 0.5f};
  ASSERT_TRUE(renderer.DrawTexture(id, 16, 24, 8, 8, 0, tint));
  ASSERT_TRUE(renderer.DrawTexture(id, 48, 24, 8, 8, 0, tint));
  const Image frame = Frame();
  ExpectNear(At(frame, 16, 24), {128, 64, 0, 255}, 3, "over black");
  ExpectNear(At(frame, 48, 24), {255, 191, 128, 255}, 3, "over white");
}

TEST_P(RendererTest, NineSliceKeepsItsCornersUnscaled) {
  const Color cells[3][3] = {{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}},
                             {{1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}},
                             {{1, 1, 1, 1}, {0.5f, 0, 0, 1}, {0, 0.5f, 0, 1}}};
  Image picture(3, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) picture.SetPixel(x, y, cells[y][x]);
  }
  const TextureId id = renderer.CreateTexture(picture, false);
  // One texel of border at scale 10 makes corners of 10 px. Across, the 60 px split into 10, 40
  // and 10 from x = 2, and down, the 40 px split into 10, 20 and 10 from y = 3. The blocks
  // expected below follow from these cuts.
  ASSERT_TRUE(renderer.DrawNineSlice(id, {2, 3, 60, 40}, {1, 1, 1, 1}, 10.0f));
  const Image frame = Frame();
  // Counts the wrong pixels of a block and reports once, since a failure per pixel would bury the
  // message. The colour wanted is read from the source picture's own texel, so the check includes
  // that the right cell landed there.
  auto expectBlock = [&](int x0, int y0, int w, int h, int cx, int cy, const char* name) {
    const Rgba want = At(picture, cx, cy);
    int wrong = 0;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) {
        const Rgba got = At(frame, x, y);
        wrong += got.r != want.r || got.g != want.g || got.b != want.b;
      }
    }
    EXPECT_EQ(wrong, 0) << name << " should be " << Show(want) << " over " << w << "x" << h;
  };
  expectBlock(2, 3, 10, 10, 0, 0, "top-left corner");
  expectBlock(52, 3, 10, 10, 2, 0, "top-right corner");
  expectBlock(2, 33, 10, 10, 0, 2, "bottom-left corner");
  expectBlock(52, 33, 10, 10, 2, 2, "bottom-right corner");
  expectBlock(12, 3, 40, 10, 1, 0, "top edge");
  expectBlock(12, 13, 40, 20, 1, 1, "middle");
}

TEST_P(RendererTest, NineSliceShrinksBordersThatDoNotFit) {
  Image picture(3, 3, Color{0, 0, 1, 1});
  picture.SetPixel(0, 0, Color{1, 0, 0, 1});
  // Two borders of 10 px need 20 but the target is only 10 wide and tall, so they shrink to 5
  // each. The single red texel then has to cover 5 x 5 pixels, and the borders may not overlap.
  ASSERT_TRUE(renderer.DrawNineSlice(renderer.CreateTexture(picture, false), {10, 10, 10, 10},
                                     {1, 1, 1, 1}, 10.0f));
  const Bounds red = Find(Frame(), [](Rgba c) { return c.r > 0; });
  EXPECT_EQ(red.x0, 10);
  EXPECT_EQ(red.y0, 10);
  EXPECT_EQ(red.x1 - red.x0, 5);
  EXPECT_EQ(red.y1 - red.y0, 5);
}

TEST_P(RendererTest, FillAmountCropsTheRightShare) {
  struct Case {
    const char* name;
    FillMethod method;
    bool reversed;
    float amount;
    RectF lit;  // where the drawn share must be, in the 40 x 20 picture at (8, 8)
  };
  // The cases fix where a fill starts. Horizontal grows from the left, vertical from the bottom (a
  // quarter of 20 rows is the 5 from y = 23), and radial clockwise from the top, so its first
  // quarter is the upper right. Reversing starts from the opposite side, or turns anticlockwise.
  const std::vector<Case> cases = {
      {"horizontal half", FillMethod::Horizontal, false, 0.5f, {8, 8, 20, 20}},
      {"horizontal half from the right", FillMethod::Horizontal, true, 0.5f, {28, 8, 20, 20}},
      {"vertical quarter", FillMethod::Vertical, false, 0.25f, {8, 23, 40, 5}},
      {"vertical half from the top", FillMethod::Vertical, true, 0.5f, {8, 8, 40, 10}},
      {"radial quarter", FillMethod::Radial, false, 0.25f, {28, 8, 20, 10}},
      {"radial quarter anticlockwise", FillMethod::Radial, true, 0.25f, {8, 8, 20, 10}},
      {"radial half", FillMethod::Radial, false, 0.5f, {28, 8, 20, 20}},
      {"full", FillMethod::Radial, false, 1.0f, {8, 8, 40, 20}},
      {"nothing", FillMethod::Horizontal, false, 0.0f, {8, 8, 0, 0}},
  };
  const TextureId id = Solid(4, 4, Color::White(), true);
  for (const Case& test : cases) {
    renderer.Clear(Color{0, 0, 0, 1});
    ASSERT_TRUE(renderer.DrawTexturePart(id, {8, 8, 40, 20}, test.method, test.amount,
                                         Color::White(), test.reversed));
    const Image frame = Frame();
    // The share is checked by place and by amount. One pixel around the expected box still counts
    // as inside, as a cut edge may round outwards, so the total is held within 5% as well: a
    // radial quarter of 200 pixels may show 190 to 211. For the empty case this leaves room for
    // one pixel at most.
    const int area = static_cast<int>(test.lit.w * test.lit.h);
    int inside = 0, outside = 0;
    for (int y = 0; y < frame.Height(); ++y) {
      for (int x = 0; x < frame.Width(); ++x) {
        if (!NotBlack(At(frame, x, y))) continue;
        const bool in = x >= test.lit.x - 1 && x < test.lit.x + test.lit.w + 1 &&
                        y >= test.lit.y - 1 && y < test.lit.y + test.lit.h + 1;
        (in ? inside : outside)++;
      }
    }
    EXPECT_EQ(outside, 0) << test.name;
    EXPECT_GE(inside, area * 0.95) << test.name;
    EXPECT_LE(inside, area * 1.05 + 1) << test.name;
  }
}

TEST_P(RendererTest, UntexturedShapesAndStrips) {
  ASSERT_TRUE(renderer.FillRect({10, 10, 5, 5}, Color{0, 1, 0, 1}));
  ASSERT_TRUE(renderer.DrawLine(5, 40, 25, 40, 2, Color{1, 1, 0, 1}));
  // After the first pair, each further pair of vertices adds a quad that shares the previous edge:
  // six vertices make four triangles, or two quads. The frame is sampled in both, at x = 35 and x
  // = 45.
  const std::vector<Vertex> ribbon = {{30, 10, {1, 0, 0, 1}}, {30, 20, {1, 0, 0, 1}},
                                      {40, 10, {1, 0, 0, 1}}, {40, 20, {1, 0, 0, 1}},
                                      {50, 10, {1, 0, 0, 1}}, {50, 20, {1, 0, 0, 1}}};
  ASSERT_TRUE(renderer.DrawTriangleStrip(ribbon));
  // The vertices give positions only and leave the texture coordinates at their defaults. That
  // does no harm, because the picture is one colour and any texel of it gives the same result.
  std::vector<Vertex> textured = {{30, 30}, {30, 40}, {40, 30}, {40, 40}};
  for (Vertex& v : textured) v.color = {1, 1, 1, 1};
  ASSERT_TRUE(renderer.DrawTriangleStrip(textured, Solid(2, 2, Color{0, 0, 1, 1})));
  const Image frame = Frame();
  ExpectNear(At(frame, 12, 12), {0, 255, 0, 255}, 0, "rect");
  ExpectNear(At(frame, 16, 12), {0, 0, 0, 255}, 0, "beside the rect");
  ExpectNear(At(frame, 15, 39), {255, 255, 0, 255}, 0, "line");
  ExpectNear(At(frame, 15, 43), {0, 0, 0, 255}, 0, "beside the line");
  ExpectNear(At(frame, 35, 15), {255, 0, 0, 255}, 0, "first strip quad");
  ExpectNear(At(frame, 45, 15), {255, 0, 0, 255}, 0, "second strip quad");
  ExpectNear(At(frame, 35, 35), {0, 0, 255, 255}, 0, "textured strip");
}

TEST_P(RendererTest, UnknownTexturesFailWithoutDrawing) {
  // The id was valid and then destroyed, which is the way a stale id reaches the renderer in
  // practice. Each call that takes it has to report failure and leave the frame black.
  const TextureId id = Solid(4, 4, Color::White());
  renderer.DestroyTexture(id);
  EXPECT_FALSE(renderer.DrawTexture(id, 10, 10, 4, 4));
  EXPECT_FALSE(renderer.DrawNineSlice(id, {0, 0, 8, 8}, {1, 1, 1, 1}));
  EXPECT_FALSE(renderer.DrawTexturePart(id, {0, 0, 8, 8}, FillMethod::Vertical, 1));
  EXPECT_FALSE(renderer.DrawTriangleStrip({{0, 0}, {0, 8}, {8, 0}}, id));
  EXPECT_FALSE(renderer.UpdateTexture(id, Image(4, 4)));
  EXPECT_EQ(renderer.Size(id).width, 0);
  // Id 0 stands for no picture and counts as success, unlike a destroyed id. It is also what
  // CreateTexture returns for an empty image, so drawing such a result passes quietly.
  EXPECT_TRUE(renderer.DrawTexture(0, 10, 10, 4, 4)) << "no picture is not an error";
  EXPECT_EQ(Find(Frame(), NotBlack).count, 0);

  const TextureId other = Solid(4, 4, Color::White());
  EXPECT_NE(other, id) << "ids are never reused";
  // An update must match the texture's own size; 5 x 4 pixels for a 4 x 4 texture are refused.
  EXPECT_FALSE(renderer.UpdateTexture(other, Image(5, 4)));
  EXPECT_EQ(renderer.CreateTexture(Image()), 0u);
}

TEST_P(RendererTest, UpdateTextureReplacesThePixels) {
  const TextureId id = Solid(4, 4, Color{1, 0, 0, 1});
  ASSERT_TRUE(renderer.UpdateTexture(id, Image(4, 4, Color{0, 0, 1, 1})));
  ASSERT_TRUE(renderer.DrawTexture(id, 10, 10, 4, 4));
  ExpectNear(At(Frame(), 10, 10), {0, 0, 255, 255}, 0, "updated");
}

/// A picture whose top-left texel differs from the rest: its other texels are one colour, the
/// whole picture is not.
Image AlmostFlat(Color rest, Color corner) {
  Image picture(6, 6, rest);
  picture.SetPixel(0, 0, corner);
  return picture;
}

/// Half black, half white, so that blending shows over both.
void TwoToneBackground(Renderer& renderer) {
  renderer.Clear(Color{0, 0, 0, 1});
  renderer.FillRect({32, 0, 32, 48}, Color{1, 1, 1, 1});
}

TEST_P(RendererTest, StretchedOneColourPartsBlendLikeAnyOtherPicture) {
  const Color translucent{0.9f, 0.3f, 0.1f, 0.6f}, tint{1, 0.5f, 1, 0.8f};
  // The one-coloured part of a small picture against a picture too large to be mapped for
  // one-coloured parts, which SDL draws itself, both stretched over the two halves.
  const TextureId flat = renderer.CreateTexture(AlmostFlat(translucent, Color{0, 0, 1, 1}), false);
  const TextureId large = renderer.CreateTexture(Image(600, 500, translucent), false);
  TwoToneBackground(renderer);
  // Starting at 1/6 on both axes leaves out the first row and column of the 6 x 6 picture, and
  // with them the odd texel, so the 5 x 5 texels drawn share one colour.
  ASSERT_TRUE(renderer.DrawTextureRegion(flat, 1 / 6.0f, 1 / 6.0f, 1, 1, {4, 4, 56, 16}, tint));
  ASSERT_TRUE(renderer.DrawTextureRegion(large, 0, 0, 1, 1, {4, 28, 56, 16}, tint));
  const Image frame = Frame();
  // One column lies over black and one over white. Row 10 is in the small picture's band and row
  // 34 in the large one's, and they must agree to the byte. Row 2 is bare ground, so the last
  // check shows that something was drawn; two missing pictures would also agree.
  for (int x : {10, 50}) {
    const std::string where = x < 32 ? "over black" : "over white";
    ExpectNear(At(frame, x, 10), At(frame, x, 34), 0, where);
    EXPECT_NE(At(frame, x, 10).g, At(frame, x, 2).g) << where << ": drawn at all";
  }
  // The part with the odd texel is not one colour: the corner shows.
  renderer.Clear(Color{0, 0, 0, 1});
  // Stretched to 60 x 48, each texel covers 10 x 8 pixels, so (4, 4) lies well inside the odd one.
  // Treating the whole picture as flat would paint the other colour here.
  ASSERT_TRUE(renderer.DrawTextureRegion(flat, 0, 0, 1, 1, {0, 0, 60, 48}));
  ExpectNear(At(Frame(), 4, 4), {0, 0, 255, 255}, 0, "the odd corner");
}

TEST_P(RendererTest, TranslucentFillBlendsOverWhatIsThere) {
  TwoToneBackground(renderer);
  ASSERT_TRUE(renderer.FillRect({8, 8, 48, 8}, Color{1, 0, 0, 0.5f}));
  // Smaller than a pixel and holding no pixel centre: it spans 8.6 to 9.0 across, past the centre
  // at 8.5. The call must still report success; whether a pixel lights up is left open.
  ASSERT_TRUE(renderer.FillRect({8.6f, 30, 0.4f, 0.4f}, Color{0, 1, 0, 1}));
  const Image frame = Frame();
  ExpectNear(At(frame, 16, 12), {128, 0, 0, 255}, 2, "over black");
  ExpectNear(At(frame, 48, 12), {255, 127, 127, 255}, 2, "over white");
  ExpectNear(At(frame, 16, 4), {0, 0, 0, 255}, 0, "above the fill");
  ExpectNear(At(frame, 16, 17), {0, 0, 0, 255}, 0, "below the fill");
}

TEST_P(RendererTest, RegionDrawsOnlyItsPartOfThePicture) {
  Image halves(8, 4, Color{1, 0, 0, 1});
  for (int y = 0; y < 4; ++y)
    for (int x = 4; x < 8; ++x) halves.SetPixel(x, y, Color{0, 1, 0, 1});
  const TextureId id = renderer.CreateTexture(halves, false);
  // Half of the picture's width, texels 4 to 7, is stretched over 20 x 20. The exact bounds and
  // the sample one pixel inside the corner would both show red leaking in from the half that was
  // left out.
  ASSERT_TRUE(renderer.DrawTextureRegion(id, 0.5f, 0, 1, 1, {10, 10, 20, 20}));
  const Image frame = Frame();
  const Bounds b = Find(frame, NotBlack);
  EXPECT_EQ(b.x0, 10);
  EXPECT_EQ(b.y0, 10);
  EXPECT_EQ(b.x1, 30);
  EXPECT_EQ(b.y1, 30);
  ExpectNear(At(frame, 11, 11), {0, 255, 0, 255}, 0, "only the right half");
  EXPECT_TRUE(renderer.DrawTextureRegion(id, 0.5f, 0, 0.5f, 1, {40, 10, 4, 4})) << "an empty region draws nothing";
  EXPECT_EQ(Find(Frame(), NotBlack).count, b.count);
}

TEST_P(RendererTest, ATextureUploadedInBandsDrawsAsOneUploadedWhole) {
  Image picture(16, 12, Color{0, 0, 1, 1});
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) picture.SetPixel(x, y, Color{x / 15.0f, y / 11.0f, 0.5f, 1});
  const TextureId whole = renderer.CreateTexture(picture, false);
  // Its memory readied ahead a page at a time; a texture of another size made meanwhile
  // leaves it for the one it is for.
  int calls = 1;
  while (!renderer.PrepareTexture(16, 12, 1)) ++calls;
  EXPECT_TRUE(GetParam() == Backend::Window || calls > 1) << "the software renderer's texels take a few pages";
  const TextureId other = renderer.CreateBlankTexture(8, 8, false);
  const TextureId banded = renderer.CreateBlankTexture(16, 12, false);
  ASSERT_NE(banded, 0u);
  renderer.DestroyTexture(other);
  // Bands of 5 rows cover rows 0 to 4, 5 to 9 and then 10 to 11, the last cut to 12 - 10 = 2. The
  // uneven end is part of the test, since a full band there would run past the picture.
  for (int row = 0; row < 12; row += 5) ASSERT_TRUE(renderer.UpdateTextureRows(banded, picture, row, std::min(5, 12 - row)));
  EXPECT_FALSE(renderer.UpdateTextureRows(banded, picture, 10, 3)) << "rows past the picture's end";
  // The two drawings lie 32 px apart, so a pixel at x in the first has its twin at x + 32. The
  // picture's colours change with x and y, so a band put in the wrong rows would not match.
  ASSERT_TRUE(renderer.DrawTexture(whole, 16, 24, 16, 12));
  ASSERT_TRUE(renderer.DrawTexture(banded, 48, 24, 16, 12));
  const Image frame = Frame();
  for (int y = 18; y < 30; ++y)
    for (int x = 8; x < 24; ++x) ExpectNear(At(frame, x + 32, y), At(frame, x, y), 0, "the same texel");
}

// The memory is handed to the one allocation it is offered to, on the offering thread, and is
// freed by whoever holds it last (the sanitizer's leak check sees the rest).
TEST(TexelMemoryTest, OnlyTheOfferedAllocationTakesThePreparedMemory) {
  constexpr std::size_t kBytes = 64 << 10;
  {
    TexelMemory memory(kBytes);
    // Touch works through the memory 4096 bytes at a time and returns true once it is finished, so
    // the caller can spread the cost over many calls.
    while (!memory.Touch(4096)) {
    }
    TexelMemory::Offer offer(memory);
    void* small = SDL_malloc(100);
    void* elsewhere = nullptr;
    // The thread is joined at once, so `elsewhere` is written before it is used. It asks for the
    // very size that is taken further down and differs only in its thread.
    std::thread([&] { elsewhere = SDL_malloc(kBytes + 16); }).join();
    EXPECT_FALSE(offer.Taken()) << "neither another size nor another thread takes it";
    void* texels = SDL_malloc(kBytes + 16);
    EXPECT_TRUE(offer.Taken());
    // The size is right again, but the prepared memory has gone to `texels`, which is still held,
    // so this must be a block of its own.
    void* next = SDL_malloc(kBytes + 16);
    EXPECT_NE(next, texels) << "taken once";
    // The taken block goes back through SDL_free like any other, while the offer and the
    // TexelMemory are still in scope; they must not free it a second time.
    for (void* p : {small, elsewhere, texels, next}) SDL_free(p);
  }
  {
    TexelMemory unused(kBytes);
    // Asks for twice what there is, so the touching has to stop at the memory's end.
    unused.Touch(kBytes * 2);
    TexelMemory::Offer offer(unused);
    EXPECT_FALSE(offer.Taken()) << "never asked for: freed with the memory";
  }
}

TEST_P(RendererTest, ClearLandsWhateverComesAfterIt) {
  renderer.Clear(Color{0, 1, 0, 1});
  ExpectNear(At(Frame(), 5, 5), {0, 255, 0, 255}, 0, "nothing drawn after it");
  // The new clear has to replace the green wholly, and the half red fill has to blend with this
  // blue and not with what stood there before: 128 red and 127 blue.
  renderer.Clear(Color{0, 0, 1, 1});
  ASSERT_TRUE(renderer.FillRect({0, 0, 8, 8}, Color{1, 0, 0, 0.5f}));
  const Image frame = Frame();
  ExpectNear(At(frame, 4, 4), {128, 0, 127, 255}, 2, "blended over the clear colour");
  ExpectNear(At(frame, 20, 20), {0, 0, 255, 255}, 0, "beside the fill");
}

TEST_P(RendererTest, TurnedScaledPicturesFollowTintAndNewPixels) {
  const TextureId id = Solid(20, 4, Color{1, 0, 0, 1}, true);
  // Clears, draws the turned picture and samples its centre, so colour alone is compared and not
  // the edges. The calls below run in order on one texture: the same drawing twice, another tint,
  // new pixels, then a destroyed id. A turned copy kept from an earlier call and wrongly used
  // again would fail at one of them.
  auto turned = [&](Color tint) {
    renderer.Clear(Color{0, 0, 0, 1});
    EXPECT_TRUE(renderer.DrawTexture(id, 32, 24, 30, 6, 30, tint));
    return At(Frame(), 32, 24);
  };
  const Rgba first = turned(Color::White());
  ExpectNear(first, {255, 0, 0, 255}, 2, "turned and stretched");
  ExpectNear(turned(Color::White()), first, 0, "drawn again the same");
  ExpectNear(turned(Color{1, 1, 1, 0.5f}), {128, 0, 0, 255}, 3, "half see-through");
  ASSERT_TRUE(renderer.UpdateTexture(id, Image(20, 4, Color{0, 0, 1, 1})));
  ExpectNear(turned(Color::White()), {0, 0, 255, 255}, 2, "new pixels");
  renderer.DestroyTexture(id);
  EXPECT_FALSE(renderer.DrawTexture(id, 32, 24, 30, 6, 30));
}

TEST_P(RendererTest, BackdropMatchesAPlainDrawAndFollowsItsInputs) {
  Image wood(16, 8, Color{0.6f, 0.4f, 0.2f, 1});
  // Half see-through texels let the clear colour through, so a backdrop copied over one clear
  // colour is wrong over another.
  for (int x = 0; x < 16; x += 3) wood.SetPixel(x, 3, Color{0.2f, 0.1f, 0.05f, 0.5f});
  const TextureId id = renderer.CreateTexture(wood, true);
  auto plain = [&](Color under, Color tint) {
    renderer.Clear(under);
    renderer.DrawTexture(id, 30, 22, 70, 52, 0, tint);
    return Frame();
  };
  auto backdrop = [&](Color under, Color tint) {
    renderer.Clear(under);
    EXPECT_TRUE(renderer.DrawBackdrop(id, 30, 22, 70, 52, tint));
    return Frame();
  };
  struct Step {
    const char* what;
    Color under, tint;
  };
  // Each step changes one input from the step before, and the second changes none. A kept copy may
  // serve the second, but must be made anew when the clear colour or the tint differs. The 70 x 52
  // picture centred on (30, 22) reaches past all four sides of the frame.
  const Step steps[] = {{"first", {0, 0, 0, 1}, Color::White()},
                        {"again", {0, 0, 0, 1}, Color::White()},
                        {"new clear colour", {0, 0, 1, 1}, Color::White()},
                        {"new tint", {0, 0, 1, 1}, {0.5f, 0.5f, 0.5f, 0.7f}}};
  for (const Step& step : steps) {
    const Image want = plain(step.under, step.tint), got = backdrop(step.under, step.tint);
    for (auto [x, y] : {std::pair{1, 1}, {30, 22}, {3, 25}, {62, 46}})
      ExpectNear(At(got, x, y), At(want, x, y), 1, step.what);
  }
  // Nine-slice: the frame's corners keep their size in the copy too.
  const RectF dst{-3, -2, 70, 52};
  const NineSliceBorder border{3, 3, 2, 2};
  renderer.Clear(Color{0, 0, 0, 1});
  renderer.DrawNineSlice(id, dst, border, 2, Color::White());
  const Image want = Frame();
  renderer.Clear(Color{0, 0, 0, 1});
  ASSERT_TRUE(renderer.DrawNineSliceBackdrop(id, dst, border, 2, Color::White()));
  const Image got = Frame();
  for (auto [x, y] : {std::pair{1, 1}, {3, 2}, {30, 22}, {62, 46}})
    ExpectNear(At(got, x, y), At(want, x, y), 1, "nine-slice");
  // Only the picture's pixels change under the same id, so a copy that was matched by id, place
  // and tint alone would show the old wood.
  ASSERT_TRUE(renderer.UpdateTexture(id, Image(16, 8, Color{0, 1, 0, 1})));
  ExpectNear(At(backdrop({0, 0, 0, 1}, Color::White()), 30, 22), {0, 255, 0, 255}, 0, "updated picture");
}

// A board is too large for its texels to be kept as uploaded, so its backdrop reads them back;
// the menu dims it and play does not. The texels read back for one tint serve the next, and a
// repainted picture is read again: each frame is the one a renderer drawing it first would make.
TEST(BackdropTest, ALargePictureReadBackOnceGivesEveryTintItsOwnFrame) {
  constexpr int kW = 160, kH = 120;
  auto board = [](float shade) {
    Image picture(640, 480);
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) {
        const float grain = static_cast<float>((x * 7 + y * 3) % 64) / 64.0f;
        // A translucent stripe, which shows the clear colour through.
        const float alpha = y % 50 < 6 ? 0.4f : 1.0f;
        picture.SetPixel(x, y, Color{shade * grain, 0.5f * grain, 1 - grain, alpha});
      }
    return picture;
  };
  Renderer kept;
  // This renderer lives through all the steps and carries along whatever it keeps, while the loop
  // makes a fresh one each time that has nothing to reuse. Their frames have to match exactly.
  ASSERT_TRUE(kept.CreateHeadless(kW, kH));
  const TextureId id = kept.CreateTexture(board(1), true);
  auto draw = [](Renderer& renderer, TextureId texture, Color under, Color tint) {
    renderer.Clear(under);
    EXPECT_TRUE(renderer.DrawBackdrop(texture, 70, 50, 200, 150, tint));
    Image frame;
    EXPECT_TRUE(renderer.ReadPixels(frame));
    return frame;
  };
  struct Step {
    const char* what;
    Color under, tint;
    bool repaint = false;
  };
  const Color dimmed{0.55f, 0.5f, 0.48f, 1}, faded{1, 1, 1, 0.6f};
  const Step steps[] = {{"dimmed", {0, 0, 0, 1}, dimmed},
                        {"untinted", {0, 0, 0, 1}, Color::White()},
                        {"faded, over another clear colour", {0, 0.3f, 0, 1}, faded},
                        {"repainted", {0, 0, 0, 1}, dimmed, true},
                        {"repainted, untinted", {0, 0, 0, 1}, Color::White()}};
  float shade = 1;
  for (const Step& step : steps) {
    // The new shade stays for the steps after it, so the last one checks that texels read back
    // after the repaint also serve another tint.
    if (step.repaint) {
      shade = 0.2f;
      ASSERT_TRUE(kept.UpdateTexture(id, board(shade)));
    }
    const Image got = draw(kept, id, step.under, step.tint);
    Renderer fresh;
    ASSERT_TRUE(fresh.CreateHeadless(kW, kH));
    const Image want = draw(fresh, fresh.CreateTexture(board(shade), true), step.under, step.tint);
    EXPECT_EQ(Differing(got, want), 0) << step.what;
  }
}

// SDL's software rasteriser wraps its texel position on triangles this large (a caption on a
// big screen): it then drew texels from the wrong place, or crashed reading past the texture.
TEST(SoftwareRasterTest, LargeTexturedTrianglesDrawTheirOwnTexels) {
  Renderer renderer;
  ASSERT_TRUE(renderer.CreateHeadless(1600, 700));
  Image picture(1400, 600);
  const Color left{1, 0, 0, 1}, right{0, 0, 1, 1};
  // Drawn at its own size from x = 100, the picture changes from red to blue at 100 + 700 = 800.
  // The samples at 780 and 1090 lie on either side, and the others near the ends, where a wrapped
  // texel position would give the wrong half.
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) picture.SetPixel(x, y, x < 700 ? left : right);
  const TextureId id = renderer.CreateTexture(picture, false);
  ASSERT_NE(id, 0u);
  renderer.Clear(Color{0, 0, 0, 1});
  std::vector<Vertex> quad = {{100, 50, Color::White(), 0, 0},
                              {100, 650, Color::White(), 0, 1},
                              {1500, 50, Color::White(), 1, 0},
                              {1500, 650, Color::White(), 1, 1}};
  ASSERT_TRUE(renderer.DrawTriangleStrip(quad, id));
  Image frame;
  ASSERT_TRUE(renderer.ReadPixels(frame));
  for (int y : {60, 350, 640}) {
    for (int x : {110, 400, 780, 1090, 1490}) {
      const bool red = x < 800;
      ExpectNear(At(frame, x, y), red ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}, 0,
                 "(" + std::to_string(x) + "," + std::to_string(y) + ")");
    }
  }
}

TEST(SoftwareRasterTest, SplitPiecesAreSafeAndCoverTheTriangle) {
  auto vertex = [](float x, float y, float u, float v) {
    SDL_Vertex out{};
    out.position = {x, y};
    out.color = {255, 255, 255, 255};
    out.tex_coord = {u, v};
    return out;
  };
  const SDL_Vertex a = vertex(0, 0, 0, 0), b = vertex(0, 8000, 0, 1), c = vertex(8000, 0, 1, 0);
  // The case means something only if this triangle needs splitting, so that is asserted before
  // anything is built from it.
  ASSERT_FALSE(SoftwareSafe(a, b, c, 2048, 2048));
  std::vector<SDL_Vertex> pieces;
  AppendSoftwareSafe(a, b, c, 2048, 2048, pieces);
  ASSERT_EQ(pieces.size() % 3, 0u);
  ASSERT_GT(pieces.size(), 3u);
  double area = 0;
  for (size_t i = 0; i < pieces.size(); i += 3) {
    const SDL_Vertex &p = pieces[i], &q = pieces[i + 1], &r = pieces[i + 2];
    EXPECT_TRUE(SoftwareSafe(p, q, r, 2048, 2048));
    // Half of the absolute cross product is a piece's area, whichever way its corners run. Summed,
    // the pieces have to give the whole triangle's 32,000,000, so a gap or an overlap that changes
    // the total is caught.
    area += std::abs((q.position.x - p.position.x) * (r.position.y - p.position.y) -
                     (r.position.x - p.position.x) * (q.position.y - p.position.y)) / 2.0;
    // Texture coordinates follow the positions, as on the whole triangle.
    for (const SDL_Vertex* v : {&p, &q, &r}) {
      // On the whole triangle u is x / 8000 and v is y / 8000. A split that placed a new corner
      // without carrying its texture coordinates along would bend the picture at the seams.
      EXPECT_FLOAT_EQ(v->tex_coord.x, v->position.x / 8000);
      EXPECT_FLOAT_EQ(v->tex_coord.y, v->position.y / 8000);
    }
  }
  EXPECT_DOUBLE_EQ(area, 8000.0 * 8000.0 / 2);
  // Small triangles go through as they are.
  pieces.clear();
  AppendSoftwareSafe(a, vertex(0, 10, 0, 1), vertex(10, 0, 1, 0), 2048, 2048, pieces);
  EXPECT_EQ(pieces.size(), 3u);
}

TEST(RendererWindowTest, DrawableSizeFollowsTheWindow) {
  KeepGraphicsDriverLoaded();
  Renderer renderer;
  if (!renderer.CreateWindow("gfx test", 64, 48, false, true)) {
    GTEST_SKIP() << "no window can be opened here";
  }
  EXPECT_EQ(renderer.PixelsPerPoint(), 1.0f) << "the offscreen driver has no high-DPI scaling";
  // The resize goes past the renderer, straight to SDL, and the events are pumped so that it is
  // handled. The renderer must then report the window's new size and not the one it was created
  // with.
  SDL_SetWindowSize(renderer.Window(), 80, 40);
  SDL_PumpEvents();
  EXPECT_EQ(renderer.PixelWidth(), 80);
  EXPECT_EQ(renderer.PixelHeight(), 40);
  Image frame;
  ASSERT_TRUE(renderer.ReadPixels(frame));
  EXPECT_EQ(frame.Width(), 80);
}

TEST(RendererLifecycleTest, EverythingFailsCleanlyBeforeCreation) {
  Renderer renderer;
  EXPECT_FALSE(renderer.IsCreated());
  EXPECT_EQ(renderer.PixelWidth(), 0);
  EXPECT_EQ(renderer.PixelHeight(), 0);
  EXPECT_EQ(renderer.CreateTexture(Image(2, 2)), 0u);
  EXPECT_FALSE(renderer.DrawTexture(1, 0, 0, 1, 1));
  EXPECT_FALSE(renderer.DrawNineSlice(1, {0, 0, 1, 1}, {}));
  EXPECT_FALSE(renderer.DrawTexturePart(1, {0, 0, 1, 1}, FillMethod::Horizontal, 1));
  EXPECT_FALSE(renderer.FillRect({0, 0, 1, 1}, Color::White()));
  EXPECT_FALSE(renderer.DrawLine(0, 0, 1, 1, 1, Color::White()));
  EXPECT_FALSE(renderer.DrawTriangleStrip({}));
  // The odd size is a marker: if a failed read emptied or resized the image, the width would no
  // longer be 3.
  Image out(3, 3);
  EXPECT_FALSE(renderer.ReadPixels(out));
  EXPECT_EQ(out.Width(), 3) << "a failed read leaves the image alone";
  std::string why;
  EXPECT_FALSE(renderer.Screenshot(testing::TempDir() + "never.png", why));
  // These return nothing, so the check is simply that they can be called before creation without
  // crashing.
  renderer.Clear(Color::White());
  renderer.Present();
  renderer.DestroyTexture(1);

  // A refused size must leave the renderer uncreated and still usable, as the creation two lines
  // on shows. Once created it has to be destroyed before it can be created again.
  EXPECT_FALSE(renderer.CreateHeadless(0, 10));
  EXPECT_FALSE(renderer.IsCreated());
  ASSERT_TRUE(renderer.CreateHeadless(8, 8));
  EXPECT_FALSE(renderer.CreateHeadless(8, 8)) << "a second creation is refused";
  renderer.Destroy();
  EXPECT_FALSE(renderer.IsCreated());
}

TEST(PngTest, SavedPictureLoadsBackTheSame) {
  Image picture(7, 5, Color{0, 0, 0, 1});
  // Channels given as n / 255 come back as exactly n, so the comparison after loading can ask for
  // tolerance 0. The half alpha shows whether colour was multiplied by alpha on the way: 200 would
  // come back nearer 100.
  picture.SetPixel(3, 2, Color{10 / 255.0f, 200 / 255.0f, 30 / 255.0f, 128 / 255.0f});
  const std::string path = testing::TempDir() + "hm_gfx_roundtrip.png";
  ASSERT_TRUE(SavePng(picture, path));

  // Read with SDL_image directly first, so that a fault shared by SavePng and LoadImage could not
  // hide the wrong size. The surface belongs to the caller and is freed here.
  SDL_Surface* raw = IMG_Load(path.c_str());
  ASSERT_NE(raw, nullptr) << IMG_GetError();
  EXPECT_EQ(raw->w, 7);
  EXPECT_EQ(raw->h, 5);
  SDL_FreeSurface(raw);

  Image loaded;
  ASSERT_TRUE(LoadImage(path, loaded));
  ASSERT_EQ(loaded.Width(), 7);
  ASSERT_EQ(loaded.Height(), 5);
  ExpectNear(At(loaded, 3, 2), {10, 200, 30, 128}, 0, "sample pixel");
  ExpectNear(At(loaded, 0, 0), {0, 0, 0, 255}, 0, "background");

  std::ifstream file(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  Image fromMemory;
  ASSERT_TRUE(LoadImage(bytes.data(), bytes.size(), fromMemory));
  ExpectNear(At(fromMemory, 3, 2), {10, 200, 30, 128}, 0, "from memory");

  // The failing calls come last and reuse `loaded`, which still holds the 7 x 5 picture, so its
  // width shows whether a failed load touched it.
  EXPECT_FALSE(SavePng(Image(), path));
  EXPECT_FALSE(LoadImage(testing::TempDir() + "hm_gfx_missing.png", loaded));
  EXPECT_FALSE(LoadImage(bytes.data(), 10, loaded)) << "a cut-off file";
  EXPECT_EQ(loaded.Width(), 7) << "failed loads leave the image alone";
}

TEST_P(RendererTest, ScreenshotSavesTheFrame) {
  renderer.FillRect({0, 0, 10, 10}, Color{1, 0, 0, 1});
  const std::string path = testing::TempDir() + "hm_gfx_screenshot.png";
  std::string why;
  ASSERT_TRUE(renderer.Screenshot(path, why)) << why;
  Image shot;
  ASSERT_TRUE(LoadImage(path, shot));
  EXPECT_EQ(shot.Width(), 64);
  EXPECT_EQ(shot.Height(), 48);
  ExpectNear(At(shot, 5, 5), {255, 0, 0, 255}, 0, "red corner");
}

// ---------------------------------------------------------------- Text

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(renderer.CreateHeadless(64, 48));
    renderer.Clear(Color{0, 0, 0, 1});
    ASSERT_TRUE(font.Open());
  }

  Image Frame() {
    Image frame;
    EXPECT_TRUE(renderer.ReadPixels(frame));
    return frame;
  }

  Renderer renderer;
  Font font;
};

TEST_F(TextTest, WidestWordAndCarriageReturnLineBreaks) {
  TextStyle style;
  style.size = 20;
  // Words end at spaces and at line breaks, so the longest one must measure the same as when it
  // stands alone.
  EXPECT_EQ(font.WidestWord("a bb\nзаражение", style), font.Measure("заражение", style).width);
  EXPECT_EQ(font.WidestWord("", style), 0);
  // "\r\n" breaks the line once and draws nothing for the "\r".
  const TextSize crlf = font.Measure("+5\r\nscore", style);
  const TextSize lf = font.Measure("+5\nscore", style);
  EXPECT_EQ(crlf.width, lf.width);
  EXPECT_EQ(crlf.height, 2 * font.LineHeight(style));
}

TEST_F(TextTest, CyrillicRendersAndMeasures) {
  const std::string text = "ИГРА ОКОНЧЕНА";
  TextStyle style;
  style.size = 20;
  const TextSize size = font.Measure(text, style);
  EXPECT_GT(size.width, 0);
  EXPECT_EQ(size.height, font.LineHeight(style));
  Image block;
  ASSERT_TRUE(font.Render(text, style, block));
  // Measure and Render have to agree to the pixel, as a layout is worked out from the measured
  // size before the block exists.
  EXPECT_EQ(block.Width(), size.width);
  EXPECT_GT(Area(block), 50.0);

  TextCache cache(renderer, font);
  ASSERT_TRUE(cache.Draw(text, style, {0, 0, 64, 48}));
  EXPECT_GT(Find(Frame(), NotBlack).count, 20);
}

TEST_F(TextTest, WrapsAtWordsAndAtNewlines) {
  TextStyle style;
  style.size = 16;
  const int line = font.LineHeight(style);
  EXPECT_EQ(font.Measure("one\ntwo", style).height, 2 * line);
  // An empty line between two breaks still takes a full line's height.
  EXPECT_EQ(font.Measure("one\n\nthree", style).height, 3 * line);

  // Two pixels more than "one two" needs, so that pair fits on a line while "three" has to go to
  // the next. Hence at least two lines, none wider than the limit.
  style.wrapWidth = font.Measure("one two", style).width + 2;
  const TextSize wrapped = font.Measure("one two three four", style);
  EXPECT_LE(wrapped.width, style.wrapWidth);
  EXPECT_GE(wrapped.height, 2 * line);

  style.wrapWidth = 30;
  const TextSize cut = font.Measure("Неудержимыйклинок", style);
  EXPECT_LE(cut.width, 30) << "a word wider than the box is cut between letters";
  EXPECT_GT(cut.height, line);
}

TEST_F(TextTest, AlignsWithinItsBox) {
  struct Case {
    TextAlign align;
    int minX, maxX;  // where the glyphs' left and right ends must lie
  };
  // The ranges suit two narrow letters in a box 64 px wide: the left case must end by 20, the
  // right one start no earlier than 44, and the centred one stay within 15 to 49. Text left at the
  // wrong side falls outside its range.
  const std::vector<Case> cases = {
      {TextAlign::Left, 0, 20}, {TextAlign::Center, 15, 49}, {TextAlign::Right, 44, 64}};
  for (const Case& test : cases) {
    renderer.Clear(Color{0, 0, 0, 1});
    TextCache cache(renderer, font);
    TextStyle style;
    style.size = 14;
    style.align = test.align;
    ASSERT_TRUE(cache.Draw("Hi", style, {0, 0, 64, 48}));
    const Bounds b = Find(Frame(), NotBlack);
    EXPECT_GE(b.x0, test.minX) << static_cast<int>(test.align);
    EXPECT_LE(b.x1, test.maxX) << static_cast<int>(test.align);
    EXPECT_NEAR((b.y0 + b.y1) / 2.0, 24.0, 4.0) << "middle of the box vertically";
  }
}

TEST_F(TextTest, OutlineSurroundsTheGlyphs) {
  TextStyle style;
  style.size = 24;
  const TextSize plain = font.Measure("O", style);
  style.color = {1, 1, 1, 1};
  style.outlineColor = {1, 0, 0, 1};
  style.outlineWidth = 2;
  const TextSize outlined = font.Measure("O", style);
  // The outline goes round all four sides, so a width of 2 adds 4 to both width and height.
  EXPECT_EQ(outlined.width, plain.width + 4);
  EXPECT_EQ(outlined.height, plain.height + 4);
  Image block;
  ASSERT_TRUE(font.Render("O", style, block));
  // The two filters leave out faint pixels and the blends of red and white between outline and
  // fill, so each box holds one layer's solid pixels. Both counts are asserted before the boxes
  // are compared, as an empty box is all zeros.
  const Bounds red = Find(block, [](Rgba c) { return c.a > 200 && c.r > 200 && c.g < 60; });
  const Bounds white = Find(block, [](Rgba c) { return c.a > 200 && c.g > 200; });
  ASSERT_GT(red.count, 0);
  ASSERT_GT(white.count, 0);
  EXPECT_LT(red.x0, white.x0) << "outline pokes out left of the fill";
  EXPECT_GT(red.x1, white.x1) << "and right of it";
}

TEST_F(TextTest, CacheReusesAndEvictsTextures) {
  TextCache cache(renderer, font);
  cache.keepFrames = 2;
  TextStyle style;
  const TextTexture first = cache.Get("Score", style);
  ASSERT_NE(first.id, 0u);
  EXPECT_EQ(cache.Get("Score", style).id, first.id);
  style.color = {1, 0, 0, 1};
  const TextTexture red = cache.Get("Score", style);
  EXPECT_NE(red.id, first.id) << "a different colour is a different picture";
  EXPECT_EQ(cache.Count(), 2u);

  // The red label is fetched in each frame and must keep its texture, while the white one goes
  // unused for five frames against a limit of two. Getting a block is what renews it; EndFrame
  // does the ageing.
  for (int frame = 0; frame < 5; ++frame) {
    EXPECT_EQ(cache.Get("Score", style).id, red.id) << "frame " << frame;
    cache.EndFrame();
  }
  EXPECT_EQ(cache.Count(), 1u) << "the unused white label is gone";
  EXPECT_EQ(renderer.Size(first.id).width, 0) << "and so is its texture";
  EXPECT_EQ(cache.Get("", style).id, 0u);

  // Clearing frees the textures too, not just the cache's entries: the renderer no longer knows
  // the id and reports a width of 0.
  cache.Clear();
  EXPECT_EQ(cache.Count(), 0u);
  EXPECT_EQ(renderer.Size(red.id).width, 0);
}

// A notice that comes back after long pauses asks for its block to be kept longer than the
// cache keeps others; past that it goes too.
TEST_F(TextTest, ABlockAskedToBeKeptLongerOutlivesTheCachesOwnKeep) {
  TextCache cache(renderer, font);
  cache.keepFrames = 2;
  TextStyle style;
  const TextTexture kept = cache.Get("Double!", style, 10);
  cache.Get("Score", style);
  // Eight frames are past the cache's own limit of 2 but within the 10 asked for, so just one of
  // the two blocks may go.
  for (int frame = 0; frame < 8; ++frame) cache.EndFrame();
  EXPECT_EQ(cache.Count(), 1u) << "the plain label is gone, the kept one is not";
  // Two renders in total show that this came from the cache. The use also starts the count again,
  // and the 12 frames that follow are longer than either limit.
  EXPECT_EQ(cache.Get("Double!", style).id, kept.id);
  EXPECT_EQ(cache.Renders(), 2u);
  for (int frame = 0; frame < 12; ++frame) cache.EndFrame();
  EXPECT_EQ(cache.Count(), 0u) << "kept its frames after its latest use, then freed";
}

// A block made ahead waits, however long another scene runs, for its first drawing, faded or
// not; drawn once, it is freed like any other.
TEST_F(TextTest, APreparedBlockWaitsForItsFirstUseThenAgesLikeAnyOther) {
  TextCache cache(renderer, font);
  cache.keepFrames = 2;
  TextStyle style;
  style.outlineWidth = 3;
  cache.Prepare("Score:0", style);
  ASSERT_EQ(cache.Renders(), 1u);
  // Ten frames, well past keepFrames, without a single use: a block that was only prepared does
  // not age.
  for (int frame = 0; frame < 10; ++frame) cache.EndFrame();
  ASSERT_EQ(cache.Count(), 1u) << "kept while it waits";
  // Fill and outline fade by the same share, so the opaque block made earlier can be drawn at
  // alpha 0.5 and nothing has to be rendered again.
  TextStyle faded = style;
  faded.color.a = 0.5f;
  faded.outlineColor.a = 0.5f;
  const TextTexture drawn = cache.Get("Score:0", faded);
  EXPECT_NE(drawn.id, 0u);
  EXPECT_EQ(cache.Renders(), 1u) << "the prepared block is the one drawn";
  EXPECT_FLOAT_EQ(drawn.alpha, 0.5f);
  for (int frame = 0; frame < 4; ++frame) cache.EndFrame();
  EXPECT_EQ(cache.Count(), 0u) << "used, then left unused";
  cache.Prepare("", style);
  EXPECT_EQ(cache.Count(), 0u);
}

TEST_F(TextTest, AFadeKeepsOnePictureAndFadesItsDrawing) {
  TextCache cache(renderer, font);
  TextStyle style;
  style.size = 20;
  style.outlineWidth = 2;
  style.outlineColor = {0, 0, 1, 1};
  const TextTexture full = cache.Get("Wave", style);
  ASSERT_NE(full.id, 0u);
  EXPECT_FLOAT_EQ(full.alpha, 1.0f);
  // Sums red and blue over a frame cleared to black, so the total grows in step with the alpha the
  // text is drawn at. The ratio to the full drawing should then be the alpha itself, within 0.05
  // for rounding.
  auto brightness = [&](const TextStyle& s) {
    renderer.Clear(Color{0, 0, 0, 1});
    EXPECT_TRUE(cache.Draw("Wave", s, {0, 0, 64, 48}));
    double sum = 0;
    const Image frame = Frame();
    for (int y = 0; y < frame.Height(); ++y)
      for (int x = 0; x < frame.Width(); ++x) sum += At(frame, x, y).r + At(frame, x, y).b;
    return sum;
  };
  const double fullBrightness = brightness(style);
  for (float alpha : {0.8f, 0.5f, 0.1f}) {
    style.color.a = style.outlineColor.a = alpha;
    const TextTexture faded = cache.Get("Wave", style);
    EXPECT_EQ(faded.id, full.id) << "alpha " << alpha << " is the same picture, drawn fainter";
    EXPECT_FLOAT_EQ(faded.alpha, alpha);
    EXPECT_NEAR(brightness(style) / fullBrightness, alpha, 0.05) << "alpha " << alpha;
  }
  EXPECT_EQ(cache.Count(), 1u);

  // The fill is still at 0.1 from the last round of the loop. With the outline at 0.05 no single
  // fade of the shared picture gives both, so another one is needed.
  style.outlineColor.a = 0.05f;
  EXPECT_NE(cache.Get("Wave", style).id, full.id) << "a fainter outline than fill is another look";
  // The outline's alpha is still 0.05 here. With a width of 0 it must be left out of the
  // comparison, and the fill's 0.3 alone decides the fade.
  style.outlineWidth = 0;
  style.color.a = 0.3f;
  EXPECT_FLOAT_EQ(cache.Get("Wave", style).alpha, 0.3f) << "without an outline its colour does not count";
}

// A line ending in a number is put together from pictures of its text and of each digit: the
// block must be the one SDL_ttf's rendering of the whole line gives, outline and fill, at any
// size, in either alphabet, with or without text before the number, and for a line whose
// number does not end it.
TEST_F(TextTest, ALineEndingInANumberIsTheBlockItsWholeRenderingGives) {
  // Builds the reference with SDL_ttf directly, rendering the full text in one go for each layer.
  // It opens the font twice because the outline width is a setting of the opened font and would
  // otherwise apply to the fill as well.
  auto whole = [](const std::string& text, const TextStyle& style) {
    const std::string& path = style.bold ? GameFontFiles().bold : GameFontFiles().regular;
    TTF_Font* fill = TTF_OpenFont(path.c_str(), style.size);
    TTF_Font* outline = TTF_OpenFont(path.c_str(), style.size);
    TTF_SetFontOutline(outline, style.outlineWidth);
    auto layer = [&](TTF_Font* face, Color c) {
      // The layer is rendered opaque and its alpha is applied when it is drawn into the block, so
      // the colour is not faded twice. Adding 0.5 before the cast rounds to the nearest byte: 0.93
      // * 255 = 237.15 gives 237.
      const SDL_Color opaque{static_cast<Uint8>(c.r * 255 + 0.5f), static_cast<Uint8>(c.g * 255 + 0.5f),
                             static_cast<Uint8>(c.b * 255 + 0.5f), 255};
      SDL_Surface* surface = TTF_RenderUTF8_Blended(face, text.c_str(), opaque);
      Image image;
      EXPECT_TRUE(ImageFromSurface(surface, image));
      SDL_FreeSurface(surface);
      return image;
    };
    const Image glyphs = layer(fill, style.color);
    // The block is the fill's width and one line's height, with room for the outline on both
    // sides. The outline goes in first at the corner and the fill over it, moved in by the
    // outline's width so that it sits in the middle.
    Image block(glyphs.Width() + 2 * style.outlineWidth, TTF_FontLineSkip(fill) + 2 * style.outlineWidth);
    if (style.outlineWidth > 0) block.Draw(layer(outline, style.outlineColor), 0, 0, style.outlineColor.a);
    block.Draw(glyphs, style.outlineWidth, style.outlineWidth, style.color.a);
    TTF_CloseFont(fill);
    TTF_CloseFont(outline);
    return block;
  };
  struct Case {
    const char* text;
    int size, outline;
  };
  for (const Case& c : {Case{"Score:153", 184, 12}, Case{"Score:0", 61, 4}, Case{"Очки:9075", 46, 3},
                        Case{"+12", 104, 8}, Case{"10", 31, 2}, Case{"Level:7", 24, 0}, Case{"x1y", 40, 3},
                        Case{"Score:153", 184, 12}}) {
    // The same font object serves the whole list, and the first line comes again at the end, so
    // pictures of its text and digits kept from earlier lines have to give the same bytes as newly
    // made ones.
    TextStyle style;
    style.size = c.size;
    style.bold = true;
    style.outlineWidth = c.outline;
    style.color = {1, 0.93f, 0.45f, 1};
    style.outlineColor = {0, 0, 0, 0.9f};
    Image block;
    ASSERT_TRUE(font.Render(c.text, style, block)) << c.text;
    const Image expected = whole(c.text, style);
    ASSERT_EQ(block.Width(), expected.Width()) << c.text;
    ASSERT_EQ(block.Height(), expected.Height()) << c.text;
    // std::equal reads as many bytes from the second picture as the first one has, so the sizes
    // are asserted to match beforehand.
    EXPECT_TRUE(std::equal(block.Data(), block.Data() + static_cast<size_t>(block.Width()) * block.Height() * 4,
                           expected.Data()))
        << c.text << " at " << c.size;
  }
}

TEST_F(TextTest, MissingFontDrawsNothing) {
  Font missing;
  EXPECT_FALSE(missing.Open(HACKMIRE_SOURCE_DIR "/no/such/font.ttf", HACKMIRE_SOURCE_DIR "/no/such/bold.ttf"));
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(missing.Measure("text", TextStyle{}).width, 0);
  EXPECT_EQ(missing.LineHeight(TextStyle{}), 0);
  // The cache is given a font that never opened. Drawing has to report failure, and the failed
  // text may not stay behind as an entry.
  TextCache cache(renderer, missing);
  EXPECT_FALSE(cache.Draw("text", TextStyle{}, {0, 0, 64, 48}));
  EXPECT_EQ(cache.Count(), 0u);
  EXPECT_EQ(Find(Frame(), NotBlack).count, 0);

  TextStyle huge;
  huge.size = 0;
  EXPECT_EQ(font.Measure("text", huge).width, 0) << "a size of 0 is refused";
}

TEST(RendererChoiceTest, OpenGlDrawnByTheProcessorIsToldFromAGpu) {
  // The names show which words may decide. "LLVM" appears in a processor's name and in a GPU's,
  // and so does "Mesa", so neither is enough alone. Upper case SWRAST must be recognised too, and
  // an empty name counts as a GPU.
  const std::pair<const char*, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa X11 SWRAST", true},
      {"Software Rasterizer", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"", false},
  };
  for (const auto& [name, processor] : cases) EXPECT_EQ(IsSoftwareRasteriser(name), processor) << name;
}

}  // namespace
}  // namespace hm::test
