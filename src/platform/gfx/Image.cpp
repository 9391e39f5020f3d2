#include "platform/gfx/Image.h"
#include "platform/gfx/Painting.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>

namespace hm {

namespace {

// Raster divides by the ramp width, so it must stay above zero.
constexpr float kMinSoft = 0.01f;

/// lround(clamp(v, 0, 1) * 255) without the library call: for t >= 0, t + 0.5 in doubles is exact
/// (or, for t below 2^-29, still short of 1), so truncating it rounds halves away from zero as
/// lround does. NaN gives 0, as lround's result cast to a byte does.
std::uint8_t ToByte(float v) {
  const float t = std::clamp(v, 0.0f, 1.0f) * 255.0f;
  if (!(t >= 0.0f)) return 0;
  return static_cast<std::uint8_t>(static_cast<int>(static_cast<double>(t) + 0.5));
}

/// b / 255.0f for every byte, as GetPixel computes it.
struct UnitTable {
  float values[256];
  constexpr UnitTable() : values() {
    for (int i = 0; i < 256; ++i) values[i] = static_cast<float>(i) / 255.0f;
  }
};
constexpr UnitTable kUnit;

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

/// Pixels whose centres lie within the bounds grown by the edge ramp, clipped to the image.
/// With `euclidean` the distance is the true one to the edge, which changes by at most a pixel
/// from one pixel to the next: past the ramp by more than a few pixels, the pixels ahead on the
/// row are wholly in or wholly out as this one is, and are not weighed one by one.
template <bool euclidean = false, class Distance>
void Raster(Image& image, float minX, float minY, float maxX, float maxY, Distance distance,
            const Paint& paint, float soft) {
  soft = std::max(soft, kMinSoft);
  // Half the ramp lies outside the edge, and one more pixel covers rounding. With soft 1 this is
  // 1.5, so bounds 10 to 20 scan columns 8 to 21.
  const float grow = soft * 0.5f + 1.0f;
  const int x0 = std::max(0, static_cast<int>(std::floor(minX - grow)));
  const int y0 = std::max({0, image.ClipFirstRow(), static_cast<int>(std::floor(minY - grow))});
  const int x1 = std::min(image.Width(), static_cast<int>(std::ceil(maxX + grow)));
  // The end row is exclusive, so neighbouring bands meet without blending a row twice. Coverage
  // depends on the pixel centre and not on the band, which is why banded painting matches a single
  // pass.
  const int y1 = std::min({image.Height(), image.ClipEndRow(), static_cast<int>(std::ceil(maxY + grow))});
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1;) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float d = distance(px, py);
      // The ramp is centred on the true edge, so a half-covered pixel gets half the colour.
      const float coverage = std::clamp(0.5f - d / soft, 0.0f, 1.0f);
      if (coverage > 0.0f) image.BlendPixel(x, y, paint.At(px, py), coverage);
      ++x;
      if constexpr (euclidean) {
        // Two pixels to spare for rounding: a pixel skipped is one whose weighing gives 0 or 1.
        const int ahead = std::min(static_cast<int>(std::abs(d) - soft * 0.5f) - 2, x1 - x);
        if (ahead <= 0) continue;
        if (coverage >= 1.0f)
          for (int i = 0; i < ahead; ++i) image.BlendPixel(x + i, y, paint.At(x + i + 0.5f, py), 1.0f);
        x += ahead;
      }
    }
  }
}

// Signed distance to a rounded box with centre (cx, cy) and half sizes hw, hh. The absolute values
// fold the plane into one quadrant, and the box is measured shrunk by the radius, then grown back.
// With hw 10, hh 5 and radius 2, a point 12 right of the centre has qx = 4 and qy = -3, giving 4 -
// 2 = 2; the centre itself gives -3 - 2 = -5. The radius must not exceed hw or hh, which the
// callers ensure by clamping.
float BoxDistance(float px, float py, float cx, float cy, float hw, float hh, float radius) {
  const float qx = std::abs(px - cx) - (hw - radius);
  const float qy = std::abs(py - cy) - (hh - radius);
  const float outside = Length(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

/// Exact distance to a capsule whose radius changes linearly from one end to the other.
float TaperedCapsuleDistance(float px, float py, float ax, float ay, float bx, float by, float ra,
                             float rb) {
  const float dx = bx - ax, dy = by - ay;
  const float h = Length(dx, dy);
  const float wx = px - ax, wy = py - ay;
  // This also catches two coinciding ends with equal radii, 0 <= 0, so the divisions by h below
  // cannot be by zero.
  if (h <= std::abs(ra - rb)) {
    // One cap swallows the other: the shape is just the bigger circle.
    return std::min(Length(wx, wy) - ra, Length(px - bx, py - by) - rb);
  }
  const float ux = dx / h, uy = dy / h;
  const float along = wx * ux + wy * uy;
  const float across = std::abs(-wx * uy + wy * ux);
  // The guard above keeps |b| below 1, so the root is real and positive. Radii 5 and 2 at h = 5
  // give b = 0.6 and a = 0.8.
  const float b = (ra - rb) / h;
  const float a = std::sqrt(1.0f - b * b);
  // `k` is the position along the slanted side, which is a * h long. Before its start the first
  // cap is nearest, past its end the second, and between them the straight side.
  const float k = along * a - across * b;
  if (k < 0.0f) return Length(along, across) - ra;
  if (k > a * h) return Length(along - h, across) - rb;
  return across * a + along * b - ra;
}


/// Closed Catmull-Rom curve through the radii, so the blob has no corners between samples.
float BlobRadius(const std::vector<float>& radii, float angle) {
  const int n = static_cast<int>(radii.size());
  const float pos = angle / (2.0f * std::numbers::pi_v<float>)*n;
  const int i = static_cast<int>(std::floor(pos));
  const float t = pos - i;
  // The double modulo wraps negative indices too: with 8 radii, -1 becomes 7.
  auto r = [&](int k) { return radii[((k % n) + n) % n]; };
  const float p0 = r(i - 1), p1 = r(i), p2 = r(i + 1), p3 = r(i + 2);
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

// A running sum makes the cost independent of the radius. `in` and `out` must be different
// buffers, because values leaving the window are read after their own output has been written.
// Cells past the ends count as 0 but the divisor stays whole: with radius 1, 3 0 0 becomes 1 1 0.
void BoxBlurLine(const float* in, float* out, int count, int stride, int radius) {
  const float scale = 1.0f / (2 * radius + 1);
  float sum = 0.0f;
  for (int i = 0; i <= radius && i < count; ++i) sum += in[i * stride];
  for (int i = 0; i < count; ++i) {
    out[i * stride] = sum * scale;
    const int enter = i + radius + 1, leave = i - radius;
    if (enter < count) sum += in[enter * stride];
    if (leave >= 0) sum -= in[leave * stride];
  }
}

}  // namespace

// Keeps the smallest squared distance to an edge and takes one root at the end, while the sign
// flips at each edge crossed by a ray from the point. There must be at least one point, since v[0]
// is read at once.
float PolygonDistance(float px, float py, const std::vector<Vec2>& v) {
  float best = (px - v[0].x) * (px - v[0].x) + (py - v[0].y) * (py - v[0].y);
  float sign = 1.0f;
  // `j` trails `i` and starts at the last point, so the closing edge is included.
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
    const float wx = px - v[i].x, wy = py - v[i].y;
    const float len2 = ex * ex + ey * ey;
    // A repeated point makes a zero-length edge; t = 0 then measures to the point itself instead
    // of dividing by zero.
    const float t = len2 > 0.0f ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
    const float bx = wx - ex * t, by = wy - ey * t;
    best = std::min(best, bx * bx + by * by);
    // One end is tested with >= and the other with <, so a vertex level with the point is not
    // counted for both edges passing through it. A horizontal edge fails both cases and flips
    // nothing.
    const bool c1 = py >= v[i].y, c2 = py<v[j].y, c3 = ex * wy> ey * wx;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(best);
}

Image::Image(int width, int height, Color fill) {
  if (width <= 0 || height <= 0) {
    Warn("gfx: image size %dx%d is not positive, image left empty", width,
         height);
    return;
  }
  this->width = width;
  this->height = height;
  pixels.resize(static_cast<size_t>(width) * height * 4);
  // The pixels start as zeros, which is clear already.
  if (ToByte(fill.r) | ToByte(fill.g) | ToByte(fill.b) | ToByte(fill.a)) Fill(fill);
}

Image Image::FromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  Image image;
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Warn("gfx: %zu bytes are no %dx%d picture, image left empty", rgba.size(), width, height);
    return image;
  }
  image.width = width;
  image.height = height;
  image.pixels = std::move(rgba);
  return image;
}

Color Image::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  p[0] = ToByte(color.r);
  p[1] = ToByte(color.g);
  p[2] = ToByte(color.b);
  p[3] = ToByte(color.a);
}

void Image::BlendPixel(int x, int y, Color color, float coverage) {
  // Returning on zero alpha also keeps the division by outA below from being by zero.
  const float sa = std::clamp(color.a * coverage, 0.0f, 1.0f);
  if (sa <= 0.0f || x < 0 || y < 0 || x >= width || y >= height) return;
  const Color d = GetPixel(x, y);
  const float keep = d.a * (1.0f - sa);
  const float outA = sa + keep;
  // "Over" for straight alpha: colours are weighted by alpha, then divided by the resulting alpha.
  // Half-transparent red on opaque blue has sa = keep = 0.5 and outA = 1, giving (0.5, 0, 0.5). On
  // a clear pixel keep is 0 and the source colour survives unchanged.
  auto mix = [&](float s, float dst) { return (s * sa + dst * keep) / outA; };
  SetPixel(x, y, {mix(color.r, d.r), mix(color.g, d.g), mix(color.b, d.b), outA});
}

void Image::Fill(Color color) {
  const std::uint8_t c[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  for (size_t i = 0; i < pixels.size(); i += 4) std::copy(c, c + 4, &pixels[i]);
}

namespace {

/// Blends a width x height picture over `to` (RGBA, `toWidth` x `toHeight`) with its top-left at
/// (x, y), clipped; `texel(i, j, rgba)` reads the source's pixel. Most pixels of a text block are
/// clear, opaque or land on clear ones, where the blend's result is the source's own bytes (or
/// nothing); only the rest go through it, and those that land on clear ones (the whole of a
/// block's first layer) take their result from a table filled as their alphas first come up.
template <class Texel>
void BlendOver(std::uint8_t* to, int toWidth, int toHeight, int width, int height, int x, int y, float opacity,
               Texel texel) {
  const bool asIs = opacity == 1.0f;
  struct OnClear {
    bool made = false;
    std::uint8_t source[3]{};
    std::uint8_t result[4]{};
  };
  OnClear onClear[256];
  const int i0 = std::max(0, -x), i1 = std::min(width, toWidth - x);
  for (int j = std::max(0, -y); j < std::min(height, toHeight - y); ++j) {
    std::uint8_t* row = to + static_cast<size_t>(y + j) * static_cast<size_t>(toWidth) * 4;
    for (int i = i0; i < i1; ++i) {
      std::uint8_t s[4];
      texel(i, j, s);
      if (s[3] == 0) continue;
      std::uint8_t* d = row + static_cast<size_t>(x + i) * 4;
      if (asIs && (s[3] == 255 || d[3] == 0)) {
        std::copy(s, s + 4, d);
        continue;
      }
      // BlendPixel's arithmetic, step for step, without its conversions through Color.
      const float sa = std::clamp(kUnit.values[s[3]] * opacity, 0.0f, 1.0f);
      if (sa <= 0.0f) continue;
      OnClear* known = nullptr;
      if (d[3] == 0) {
        known = &onClear[s[3]];
        if (known->made && std::equal(s, s + 3, known->source)) {
          std::copy(known->result, known->result + 4, d);
          continue;
        }
      }
      const float keep = kUnit.values[d[3]] * (1.0f - sa);
      const float outA = sa + keep;
      for (int c = 0; c < 3; ++c) d[c] = ToByte((kUnit.values[s[c]] * sa + kUnit.values[d[c]] * keep) / outA);
      d[3] = ToByte(outA);
      if (known) {
        known->made = true;
        std::copy(s, s + 3, known->source);
        std::copy(d, d + 4, known->result);
      }
    }
  }
}

}  // namespace

void Image::Draw(const Image& source, int x, int y, float opacity) {
  const std::uint8_t* from = source.pixels.data();
  const size_t stride = static_cast<size_t>(source.width) * 4;
  BlendOver(pixels.data(), width, height, source.width, source.height, x, y, opacity,
            [from, stride](int i, int j, std::uint8_t* rgba) {
              std::copy_n(from + static_cast<size_t>(j) * stride + static_cast<size_t>(i) * 4, 4, rgba);
            });
}

void Image::DrawArgb(const std::uint32_t* source, int sourcePitch, int sourceWidth, int sourceHeight, int x, int y,
                     float opacity) {
  BlendOver(pixels.data(), width, height, sourceWidth, sourceHeight, x, y, opacity,
            [source, sourcePitch](int i, int j, std::uint8_t* rgba) {
              const std::uint32_t p = source[static_cast<size_t>(j) * static_cast<size_t>(sourcePitch) + static_cast<size_t>(i)];
              rgba[0] = static_cast<std::uint8_t>(p >> 16);
              rgba[1] = static_cast<std::uint8_t>(p >> 8);
              rgba[2] = static_cast<std::uint8_t>(p);
              rgba[3] = static_cast<std::uint8_t>(p >> 24);
            });
}

void Image::FillRect(float x, float y, float w, float h, const Paint& paint, float soft) {
  FillRoundedRect(x, y, w, h, 0.0f, paint, soft);
}

void Image::FillCircle(float cx, float cy, float radius, const Paint& paint, float soft) {
  auto d = [=](float px, float py) { return Length(px - cx, py - cy) - radius; };
  Raster(*this, cx - radius, cy - radius, cx + radius, cy + radius, d, paint, soft);
}

void Image::FillEllipse(float cx, float cy, float rx, float ry, float rotationDeg,
                        const Paint& paint, float soft) {
  // Both radii are divisors below.
  if (rx <= 0.0f || ry <= 0.0f) return;
  const float angle = rotationDeg * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(angle), s = std::sin(angle);
  // The implicit function divided by its gradient: close to the true distance near the edge,
  // which is all the anti-aliasing needs.
  auto d = [=](float px, float py) {
    const float dx = px - cx, dy = py - cy;
    const float u = (dx * c + dy * s) / rx, v = (-dx * s + dy * c) / ry;
    const float f = u * u + v * v - 1.0f;
    const float g = 2.0f * Length(u / rx, v / ry);
    // At the centre the gradient is zero, and the nearest edge is the shorter radius away.
    // Elsewhere the estimate is close: for radii 10 and 5, a point 11 along the long axis gives
    // 0.21 / 0.22, about 0.95, where the truth is 1.
    return g > 0.0f ? f / g : -std::min(rx, ry);
  };
  // The longer radius in both directions covers any rotation.
  const float reach = std::max(rx, ry);
  Raster(*this, cx - reach, cy - reach, cx + reach, cy + reach, d, paint, soft);
}

void Image::DrawRing(float cx, float cy, float radius, float thickness, const Paint& paint,
                     float soft) {
  const float half = thickness * 0.5f;
  // Radius 10 and thickness 4 are negative between 8 and 12 from the centre, so the hole stays
  // unpainted.
  auto d = [=](float px, float py) { return std::abs(Length(px - cx, py - cy) - radius) - half; };
  const float reach = radius + half;
  Raster(*this, cx - reach, cy - reach, cx + reach, cy + reach, d, paint, soft);
}

void Image::FillCapsule(float x0, float y0, float x1, float y1, float radius0, float radius1,
                        const Paint& paint, float soft) {
  radius0 = std::max(radius0, 0.0f);
  radius1 = std::max(radius1, 0.0f);
  auto d = [=](float px, float py) {
    return TaperedCapsuleDistance(px, py, x0, y0, x1, y1, radius0, radius1);
  };
  Raster(*this, std::min(x0 - radius0, x1 - radius1), std::min(y0 - radius0, y1 - radius1),
         std::max(x0 + radius0, x1 + radius1), std::max(y0 + radius0, y1 + radius1), d, paint,
         soft);
}

void Image::FillCapsule(float x0, float y0, float x1, float y1, float radius, const Paint& paint,
                        float soft) {
  FillCapsule(x0, y0, x1, y1, radius, radius, paint, soft);
}

void Image::FillRoundedRect(float x, float y, float w, float h, float radius, const Paint& paint,
                            float soft) {
  if (w <= 0.0f || h <= 0.0f) return;
  const float hw = w * 0.5f, hh = h * 0.5f, cx = x + hw, cy = y + hh;
  // A larger radius would turn the inner box of BoxDistance inside out.
  const float r = std::clamp(radius, 0.0f, std::min(hw, hh));
  auto d = [=](float px, float py) { return BoxDistance(px, py, cx, cy, hw, hh, r); };
  Raster(*this, x, y, x + w, y + h, d, paint, soft);
}

void Image::StrokeRoundedRect(float x, float y, float w, float h, float radius, float thickness,
                              const Paint& paint, float soft) {
  if (w <= 0.0f || h <= 0.0f || thickness <= 0.0f) return;
  const float hw = w * 0.5f, hh = h * 0.5f, cx = x + hw, cy = y + hh;
  const float r = std::clamp(radius, 0.0f, std::min(hw, hh));
  const float half = thickness * 0.5f;
  auto d = [=](float px, float py) {
    // Adding `half` moves the band wholly inside the edge. With thickness 4, box distances 0 and
    // -4 both give 0, the band's two edges, and -2 gives -2, its middle.
    return std::abs(BoxDistance(px, py, cx, cy, hw, hh, r) + half) - half;
  };
  Raster(*this, x, y, x + w, y + h, d, paint, soft);
}

void Image::FillPolygon(const std::vector<Vec2>& points, const Paint& paint, float soft) {
  if (points.size() < 3) {
    Warn("gfx: polygon needs at least 3 points, got %zu", points.size());
    return;
  }
  float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
  for (const Vec2& p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  auto d = [&](float px, float py) { return PolygonDistance(px, py, points); };
  Raster<true>(*this, minX, minY, maxX, maxY, d, paint, soft);
}

void Image::FillBlob(float cx, float cy, const std::vector<float>& radii, float rotationDeg,
                     const Paint& paint, float soft) {
  if (radii.empty()) {
    Warn("gfx: blob needs at least one radius");
    return;
  }
  std::vector<float> r(radii.size());
  std::transform(radii.begin(), radii.end(), r.begin(), [](float v) { return std::max(v, 0.0f); });
  // Catmull-Rom overshoots between uneven samples; the reach allows for it.
  const float reach = *std::max_element(r.begin(), r.end()) * 1.25f;
  const float start = rotationDeg * std::numbers::pi_v<float> / 180.0f;
  const float turn = 2.0f * std::numbers::pi_v<float>;
  auto d = [&](float px, float py) {
    float angle = std::atan2(py - cy, px - cx) - start;
    angle = std::fmod(std::fmod(angle, turn) + turn, turn);
    return Length(px - cx, py - cy) - BlobRadius(r, angle);
  };
  Raster(*this, cx - reach, cy - reach, cx + reach, cy + reach, d, paint, soft);
}

void Image::FillDistance(float minX, float minY, float maxX, float maxY,
                         const std::function<float(float x, float y)>& distance, const Paint& paint,
                         float soft) {
  // Calling an empty std::function would throw.
  if (!distance) return;
  Raster(*this, minX, minY, maxX, maxY, distance, paint, soft);
}

void Image::Blur(int radius, int passes) { *this = BlurPainting(std::move(*this), radius, passes).Finish(); }

Painting BlurPainting(Image image, int radius, int passes) {
  if (radius <= 0 || passes <= 0 || image.Empty()) co_return image;
  const int width = image.Width(), height = image.Height();
  std::uint8_t* pixels = image.Data();
  const size_t count = static_cast<size_t>(width) * height;
  // About this many texels between pauses: a fraction of a millisecond.
  constexpr int kTexelsPerStretch = 16384;
  std::vector<float> a(count * 4), b(count * 4);
  for (size_t i = 0; i < count; ++i) {
    const float alpha = pixels[i * 4 + 3] / 255.0f;
    for (int c = 0; c < 3; ++c) a[i * 4 + c] = pixels[i * 4 + c] / 255.0f * alpha;
    a[i * 4 + 3] = alpha;
  }
  co_await Painting::Pause{};
  const int rowsPerStretch = std::max(1, kTexelsPerStretch / width);
  const int columnsPerStretch = std::max(1, kTexelsPerStretch / height);
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < height; ++y) {
      for (int c = 0; c < 4; ++c) {
        const size_t row = static_cast<size_t>(y) * width * 4 + c;
        BoxBlurLine(&a[row], &b[row], width, 4, radius);
      }
      if (y % rowsPerStretch == rowsPerStretch - 1) co_await Painting::Pause{};
    }
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 4; ++c) {
        const size_t column = static_cast<size_t>(x) * 4 + c;
        BoxBlurLine(&b[column], &a[column], height, width * 4, radius);
      }
      if (x % columnsPerStretch == columnsPerStretch - 1) co_await Painting::Pause{};
    }
  }
  for (size_t i = 0; i < count; ++i) {
    const float alpha = a[i * 4 + 3];
    for (int c = 0; c < 3; ++c) {
      pixels[i * 4 + c] = alpha > 0.0f ? ToByte(a[i * 4 + c] / alpha) : 0;
    }
    pixels[i * 4 + 3] = ToByte(alpha);
  }
  co_return image;
}

}  // namespace hm
