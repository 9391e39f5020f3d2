#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/gfx/Paint.h"

namespace hm {

/// A CPU picture: RGBA8, straight alpha, rows top to bottom, no padding between rows.
/// Shape calls take pixel coordinates with the origin at the top-left corner; pixel (i, j)
/// covers [i, i+1) x [j, j+1), so its centre is at (i + 0.5, j + 0.5). Every shape blends
/// "over" what is already there. `soft` is the width in pixels of the edge ramp: 1 is plain
/// anti-aliasing, larger values feather the edge, values below 0.01 count as 0.01.
class Image {
 public:
  Image() = default;
  /// A width x height picture filled with `fill`; non-positive sizes log and give an empty image.
  Image(int width, int height, Color fill = Color::Clear());
  /// A width x height picture of these pixels (RGBA, width * height * 4 bytes), taken without
  /// a copy; a size that does not match logs and gives an empty image.
  static Image FromPixels(int width, int height, std::vector<std::uint8_t> rgba);

  /// Size in pixels; 0 for an empty image.
  int Width() const { return width; }
  int Height() const { return height; }
  bool Empty() const { return width == 0 || height == 0; }
  /// Width * height * 4 bytes, R G B A per pixel.
  const std::uint8_t* Data() const { return pixels.data(); }
  std::uint8_t* Data() { return pixels.data(); }

  /// The pixel's colour; transparent outside the image.
  Color GetPixel(int x, int y) const;
  /// Replaces the pixel (no blending); ignored outside the image.
  void SetPixel(int x, int y, Color color);
  /// Blends `color` with its alpha scaled by `coverage` (0..1) over the pixel; ignored outside.
  void BlendPixel(int x, int y, Color color, float coverage = 1.0f);
  /// Replaces every pixel.
  void Fill(Color color);

  /// Blends another image over this one with its top-left at (x, y); parts outside are clipped.
  void Draw(const Image& source, int x, int y, float opacity = 1.0f);
  /// The same for a picture of 32-bit pixels with alpha in the top byte, then red, green and blue
  /// (as SDL's ARGB8888 holds them), `sourcePitch` pixels from one row to the next.
  void DrawArgb(const std::uint32_t* source, int sourcePitch, int sourceWidth, int sourceHeight, int x, int y,
                float opacity = 1.0f);

  /// Axis-aligned rectangle from its top-left corner; gradients often go here.
  void FillRect(float x, float y, float w, float h, const Paint& paint, float soft = 1.0f);
  /// Disc of `radius` pixels.
  void FillCircle(float cx, float cy, float radius, const Paint& paint, float soft = 1.0f);
  /// Ellipse with radii rx, ry, turned by `rotationDeg` clockwise (y is down).
  void FillEllipse(float cx, float cy, float rx, float ry, float rotationDeg, const Paint& paint,
                   float soft = 1.0f);
  /// Circle outline centred on `radius`, `thickness` pixels wide.
  void DrawRing(float cx, float cy, float radius, float thickness, const Paint& paint,
                float soft = 1.0f);
  /// Thick segment with round caps; the radius may differ at the two ends (a tapered limb or
  /// blade).
  void FillCapsule(float x0, float y0, float x1, float y1, float radius0, float radius1,
                   const Paint& paint, float soft = 1.0f);
  void FillCapsule(float x0, float y0, float x1, float y1, float radius, const Paint& paint,
                   float soft = 1.0f);
  /// Rectangle with corners rounded by `radius` (clamped to half the shorter side).
  void FillRoundedRect(float x, float y, float w, float h, float radius, const Paint& paint,
                       float soft = 1.0f);
  /// Border of the same rounded rectangle, lying inside its edge, `thickness` pixels wide.
  void StrokeRoundedRect(float x, float y, float w, float h, float radius, float thickness,
                         const Paint& paint, float soft = 1.0f);
  /// Simple polygon (convex or not, either winding); fewer than 3 points logs and draws nothing.
  void FillPolygon(const std::vector<Vec2>& points, const Paint& paint, float soft = 1.0f);
  /// Irregular blob: radii at evenly spaced angles, the first at `rotationDeg` (clockwise from
  /// +x), joined by a smooth closed curve. Splats, clouds, wobbly heads.
  void FillBlob(float cx, float cy, const std::vector<float>& radii, float rotationDeg,
                const Paint& paint, float soft = 1.0f);
  /// Any shape given by a signed distance in pixels (negative inside), evaluated at pixel
  /// centres within [minX, maxX) x [minY, maxY). For shapes the calls above do not cover.
  void FillDistance(float minX, float minY, float maxX, float maxY,
                    const std::function<float(float x, float y)>& distance, const Paint& paint,
                    float soft = 1.0f);

  /// Limits the shape calls above (FillRect to FillDistance) to rows [firstRow, endRow) until
  /// Unclip: a stroke over a large picture can be painted a band of rows at a time, the same
  /// pixels as in one go.
  void ClipRows(int firstRow, int endRow) {
    clipFirstRow = firstRow;
    clipEndRow = endRow;
  }
  void Unclip() { ClipRows(0, std::numeric_limits<int>::max()); }
  int ClipFirstRow() const { return clipFirstRow; }
  int ClipEndRow() const { return clipEndRow; }

  /// Box blur of `radius` pixels repeated `passes` times (3 passes look Gaussian). Outside the
  /// image counts as transparent, so edges fade out. Works on premultiplied values: no dark halos.
  void Blur(int radius, int passes = 3);

 private:
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  int clipFirstRow = 0;
  int clipEndRow = std::numeric_limits<int>::max();
};

/// The true distance from a point to a polygon's edge, negative inside (even-odd): what
/// FillPolygon weighs each pixel by.
float PolygonDistance(float px, float py, const std::vector<Vec2>& points);

}  // namespace hm
