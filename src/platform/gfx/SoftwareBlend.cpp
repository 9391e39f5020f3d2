#include "platform/gfx/SoftwareBlend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace hm {

namespace {

/// SDL's rotozoomer steps texel positions in 16.16 fixed point.
constexpr int kOne = 1 << 16;
constexpr int kHalf = 1 << 15;

/// t / 255 rounded down, for t up to 65535, as SDL's blits divide.
inline unsigned Div255(unsigned t) { return (t + 1 + (t >> 8)) >> 8; }

/// Where the turned picture lies relative to the copy's whole-pixel corner, and the steps
/// through the texels per pixel, as SDL's turned copy works them out.
struct Turn {
  int x = 0, y = 0, w = 0, h = 0;
  int isin = 0, icos = 0;
  /// 0 to 3 for an exact quarter turn (0, 90, 180, 270 degrees); -1 otherwise.
  int quarter = -1;
};

Turn TurnOf(int width, int height, double angle, double cx, double cy) {
  const double rad = angle * (std::numbers::pi / 180.0);
  const double s = std::sin(rad), c = std::cos(rad);
  // The pixel centres of the picture's corners, turned about the centre.
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  for (const auto& [px, py] : {std::pair{0.5, 0.5}, std::pair{width - 0.5, 0.5}, std::pair{0.5, height - 0.5},
                              std::pair{width - 0.5, height - 0.5}}) {
    const double x = c * (px - cx) - s * (py - cy) + cx, y = s * (px - cx) + c * (py - cy) + cy;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  Turn t;
  t.x = static_cast<int>(std::floor(minX));
  t.y = static_cast<int>(std::floor(minY));
  t.w = static_cast<int>(std::ceil(maxX)) - t.x;
  t.h = static_cast<int>(std::ceil(maxY)) - t.y;
  double sine = -s, cosine = c;
  const int quarters = static_cast<int>(angle / 90);
  if (quarters == angle / 90) {
    t.quarter = ((quarters % 4) + 4) % 4;
    const bool sideways = (t.quarter & 1) != 0;
    t.w = sideways ? height : width;
    t.h = sideways ? width : height;
    cosine = sideways ? 0 : (t.quarter == 0 ? 1 : -1);
    sine = sideways ? (t.quarter == 1 ? -1 : 1) : 0;
  }
  t.isin = static_cast<int>(sine * kOne);
  t.icos = static_cast<int>(cosine * kOne);
  return t;
}

/// Floor division for a positive divisor.
long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

/// Narrows [lo, hi] to the x where from <= a + b * x <= to.
void Narrow(long long a, long long b, long long from, long long to, int& lo, int& hi) {
  if (b == 0) {
    if (a < from || a > to) hi = lo - 1;
    return;
  }
  if (b < 0) {
    a = -a;
    b = -b;
    std::swap(from, to);
    from = -from;
    to = -to;
  }
  lo = static_cast<int>(std::max<long long>(lo, -FloorDiv(-(from - a), b)));
  hi = static_cast<int>(std::min<long long>(hi, FloorDiv(to - a, b)));
}

/// Bilinear sample of texels 16.16 (ex, ey) past (dx, dy), in SDL's integer steps, each byte lane
/// on its own; mirrored pictures swap their columns as SDL does.
inline std::uint32_t Bilinear(const Texels& t, int dx, int dy, int ex, int ey, bool flip) {
  const std::uint32_t* row = t.pixels.data() + static_cast<size_t>(dy) * static_cast<size_t>(t.width) + dx;
  std::uint32_t c00 = row[0], c01 = row[1], c10 = row[t.width], c11 = row[t.width + 1];
  // Most of a sprite is either clear or one colour across four texels, where sampling changes
  // nothing.
  if (((c00 | c01 | c10 | c11) >> 24) == 0) return 0;
  if (c00 == c01 && c10 == c11 && c00 == c10) return c00;
  if (flip) {
    std::swap(c00, c01);
    std::swap(c10, c11);
  }
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>((c00 >> shift) & 0xff), b = static_cast<int>((c01 >> shift) & 0xff);
    const int c = static_cast<int>((c10 >> shift) & 0xff), d = static_cast<int>((c11 >> shift) & 0xff);
    const int t1 = ((((b - a) * ex) >> 16) + a) & 0xff;
    const int t2 = ((((d - c) * ex) >> 16) + c) & 0xff;
    out |= static_cast<std::uint32_t>(((((t2 - t1) * ey) >> 16) + t1) & 0xff) << shift;
  }
  return out;
}

/// One texel (B G R A) over one frame pixel, in the arithmetic SDL's blit of it would use.
inline void Over(std::uint32_t& pixel, std::uint32_t texel, unsigned fade, bool modulated) {
  unsigned a = texel >> 24;
  if (!modulated) {
    if (a == 0) return;
    if (a == 255) {
      pixel = texel;
      return;
    }
    std::uint32_t out = pixel & 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
      const int s = static_cast<int>((texel >> shift) & 0xff), d = static_cast<int>((pixel >> shift) & 0xff);
      out |= static_cast<std::uint32_t>((d + (((s - d) * static_cast<int>(a)) >> 8)) & 0xff) << shift;
    }
    pixel = out;
    return;
  }
  a = Div255(a * fade);
  if (a == 0) return;
  std::uint32_t out = pixel & 0xff000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    unsigned s = (texel >> shift) & 0xff;
    if (a < 255) s = Div255(s * a);
    const unsigned d = (pixel >> shift) & 0xff;
    out |= (s + Div255((255 - a) * d)) << shift;
  }
  pixel = out;
}

}  // namespace

bool BlendFill(SDL_Surface* frame, const RectF& rect, SDL_Color c) {
  // Where SDL's own fill of a float rectangle lands.
  const int x0 = std::max(static_cast<int>(rect.x), 0), y0 = std::max(static_cast<int>(rect.y), 0);
  const int x1 = std::min(static_cast<int>(rect.x) + std::max(static_cast<int>(rect.w), 1), frame->w);
  const int y1 = std::min(static_cast<int>(rect.y) + std::max(static_cast<int>(rect.h), 1), frame->h);
  if (x1 <= x0 || y1 <= y0) return true;
  if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0) {
    std::fprintf(stderr, "gfx: blending a fill failed: %s\n", SDL_GetError());
    return false;
  }
  // Each channel on its own 16-bit lane, sixteen bytes at a time: SSE2 and NEON multiply eight
  // such lanes in one instruction. (t + 1 + (t >> 8)) >> 8 is exactly t / 255 as SDL rounds it,
  // and stays within 16 bits. Bytes are B, G, R, X in memory; X ends at 0 as SDL leaves it.
  const std::uint16_t keep = static_cast<std::uint16_t>(255u - c.a);
  const std::uint8_t channelAdd[4] = {static_cast<std::uint8_t>(c.b * c.a / 255u),
                                      static_cast<std::uint8_t>(c.g * c.a / 255u),
                                      static_cast<std::uint8_t>(c.r * c.a / 255u), 0};
  std::uint16_t keeps[16];
  std::uint8_t adds[16];
  for (int i = 0; i < 16; ++i) {
    keeps[i] = (i & 3) == 3 ? 0 : keep;
    adds[i] = channelAdd[i & 3];
  }
  auto blend = [](std::uint8_t v, std::uint16_t k, std::uint8_t a) {
    const std::uint16_t t = static_cast<std::uint16_t>(v * k);
    return static_cast<std::uint8_t>(((t + 1 + (t >> 8)) >> 8) + a);
  };
  const int bytes = (x1 - x0) * 4;
  for (int y = y0; y < y1; ++y) {
    std::uint8_t* row = static_cast<Uint8*>(frame->pixels) + y * frame->pitch + x0 * 4;
    int i = 0;
    for (; i + 16 <= bytes; i += 16)
      for (int j = 0; j < 16; ++j) row[i + j] = blend(row[i + j], keeps[j], adds[j]);
    for (; i < bytes; ++i) row[i] = blend(row[i], keeps[i & 15], adds[i & 15]);
  }
  if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
  return true;
}

SDL_Color TintedTexel(std::uint32_t rgba, SDL_Color tint) {
  const Uint8* t = reinterpret_cast<const Uint8*>(&rgba);
  return {static_cast<Uint8>(t[0] * tint.r / 255), static_cast<Uint8>(t[1] * tint.g / 255),
          static_cast<Uint8>(t[2] * tint.b / 255), static_cast<Uint8>(t[3] * tint.a / 255)};
}

void BlendTexels(SDL_Surface* frame, const Texels& t, const TexelCopy& copy) {
  const int w = t.width, h = t.height;
  if (w <= 0 || h <= 0 || copy.alpha == 0 || static_cast<int>(t.pixels.size()) != w * h) return;
  // SDL puts its copy down on the whole pixel the rectangle starts in, and turns it about the
  // rectangle's own (fractional) centre.
  const float centreX = copy.dst.w / 2.0f, centreY = copy.dst.h / 2.0f;
  const Turn turn = TurnOf(w, h, copy.rotationDeg, centreX, centreY);
  const int originX = static_cast<int>(copy.dst.x) + turn.x, originY = static_cast<int>(copy.dst.y) + turn.y;
  const int x0 = std::max(0, -originX), x1 = std::min(turn.w, frame->w - originX);
  const int y0 = std::max(0, -originY), y1 = std::min(turn.h, frame->h - originY);
  if (x0 >= x1 || y0 >= y1) return;
  auto* pixels = static_cast<std::uint8_t*>(frame->pixels);
  const unsigned fade = copy.alpha;
  auto rowOf = [&](int y) { return reinterpret_cast<std::uint32_t*>(pixels + static_cast<size_t>(originY + y) * frame->pitch) + originX; };
  if (turn.quarter >= 0) {
    // Quarter turns and mirrors move texels without sampling between them: along a row of the
    // frame the texel steps by one column or one row of the picture.
    const long long W = w, H = h;
    long long start = 0, stepX = 1, stepY = W;  // texel index at (0, 0), per x, per y
    if (turn.quarter == 1) start = (H - 1) * W, stepX = -W, stepY = 1;
    if (turn.quarter == 2) start = H * W - 1, stepX = -1, stepY = -W;
    if (turn.quarter == 3) start = W - 1, stepX = W, stepY = -1;
    if (copy.flipX) {
      // Mirroring counts columns from the other end.
      const long long column = start % W;
      start += W - 1 - 2 * column;
      if (stepX == 1 || stepX == -1) stepX = -stepX;
      if (stepY == 1 || stepY == -1) stepY = -stepY;
    }
    for (int y = y0; y < y1; ++y) {
      std::uint32_t* row = rowOf(y);
      const std::uint32_t* texel = t.pixels.data() + start + stepY * y + stepX * x0;
      for (int x = x0; x < x1; ++x, texel += stepX) Over(row[x], *texel, fade, copy.modulated);
    }
    return;
  }
  const int cx = static_cast<int>(centreX * 65536.0), cy = static_cast<int>(centreY * 65536.0);
  const long long icos = turn.icos, isin = turn.isin;
  // Bilinear reads a texel and its right and lower neighbours, so SDL samples only where all
  // four are inside; a mirrored picture reads its columns from the other end.
  const long long loX = copy.smooth && copy.flipX ? kOne : 0;
  const long long hiX = (copy.smooth && !copy.flipX ? static_cast<long long>(w - 1) * kOne : static_cast<long long>(w) * kOne) - 1;
  const long long hiY = static_cast<long long>(copy.smooth ? h - 1 : h) * kOne - 1;
  for (int y = y0; y < y1; ++y) {
    const double srcX = turn.x + 0.5 - centreX, srcY = turn.y + y + 0.5 - centreY;
    const int sdx0 = static_cast<int>((static_cast<double>(turn.icos) * srcX - static_cast<double>(turn.isin) * srcY) + cx - kHalf);
    const int sdy0 = static_cast<int>((static_cast<double>(turn.isin) * srcX + static_cast<double>(turn.icos) * srcY) + cy - kHalf);
    int lo = x0, hi = x1 - 1;
    Narrow(sdx0, icos, loX, hiX, lo, hi);
    Narrow(sdy0, isin, 0, hiY, lo, hi);
    if (lo > hi) continue;
    std::uint32_t* row = rowOf(y);
    int sdx = sdx0 + turn.icos * lo, sdy = sdy0 + turn.isin * lo;
    for (int x = lo; x <= hi; ++x, sdx += turn.icos, sdy += turn.isin) {
      int dx = sdx >> 16;
      const int dy = sdy >> 16;
      if (copy.flipX) dx = w - 1 - dx;
      const std::uint32_t texel = copy.smooth ? Bilinear(t, dx, dy, sdx & 0xffff, sdy & 0xffff, copy.flipX)
                                              : t.pixels[static_cast<size_t>(dy) * static_cast<size_t>(w) + static_cast<size_t>(dx)];
      Over(row[x], texel, fade, copy.modulated);
    }
  }
}

}  // namespace hm
