#include "platform/gfx/SoftwareBlend.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

/// Narrows [lo, hi] to the x where from <= a + b * x <= to, given inverse = 1 / |b| (0 when b is
/// 0). The product in doubles lands within one step of each end, which the integer checks then
/// settle, so no division and no rounding call is spent on every row of a turned copy.
inline void Narrow(long long a, long long b, double inverse, long long from, long long to, int& lo, int& hi) {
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
  long long first = static_cast<long long>(static_cast<double>(from - a) * inverse);
  while (a + b * first < from) ++first;
  while (a + b * (first - 1) >= from) --first;
  long long last = static_cast<long long>(static_cast<double>(to - a) * inverse);
  while (a + b * last > to) --last;
  while (a + b * (last + 1) <= to) ++last;
  lo = static_cast<int>(std::max<long long>(lo, first));
  hi = static_cast<int>(std::min<long long>(hi, last));
}

/// c0 to c1 by f / 256, all four byte lanes at once, two to a 32-bit word.
inline std::uint32_t Lerp(std::uint32_t c0, std::uint32_t c1, std::uint32_t f) {
  const std::uint32_t g = 256 - f;
  const std::uint32_t rb = (((c0 & 0xff00ffu) * g + (c1 & 0xff00ffu) * f) >> 8) & 0xff00ffu;
  const std::uint32_t ag = (((c0 >> 8) & 0xff00ffu) * g + ((c1 >> 8) & 0xff00ffu) * f) & 0xff00ff00u;
  return rb | ag;
}

/// Bilinear sample of texels 16.16 (ex, ey) past (dx, dy) at SDL's positions, with 8-bit weights
/// (within a level or two of SDL's 16-bit ones); mirrored pictures swap their columns as SDL
/// does. Most of a sprite is clear or one colour across the four texels, where sampling changes
/// nothing.
template <bool Flip>
inline std::uint32_t Bilinear(const Texels& t, int dx, int dy, int ex, int ey) {
  const ptrdiff_t at = static_cast<ptrdiff_t>(dy) * t.width + dx;
  const std::uint8_t block = t.blocks[static_cast<size_t>(at)];
  if (block == Texels::kClearBlock) return 0;
  const std::uint32_t* row = t.pixels.data() + at;
  if (block == Texels::kFlatBlock) return row[0];
  const std::uint32_t fx = static_cast<std::uint32_t>(ex) >> 8, fy = static_cast<std::uint32_t>(ey) >> 8;
#if defined(__SSE2__)
  // The same Lerps on 16-bit lanes, both rows at once: c0 * (256 - f) + c1 * f stays within 16 bits.
  const __m128i zero = _mm_setzero_si128();
  __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row));
  __m128i bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + t.width));
  if (Flip) {
    top = _mm_shuffle_epi32(top, _MM_SHUFFLE(3, 2, 0, 1));
    bottom = _mm_shuffle_epi32(bottom, _MM_SHUFFLE(3, 2, 0, 1));
  }
  const __m128i top16 = _mm_unpacklo_epi8(top, zero), bottom16 = _mm_unpacklo_epi8(bottom, zero);
  const __m128i left = _mm_unpacklo_epi64(top16, bottom16), right = _mm_unpackhi_epi64(top16, bottom16);
  const short wx = static_cast<short>(fx), gx = static_cast<short>(256 - fx);
  const short wy = static_cast<short>(fy), gy = static_cast<short>(256 - fy);
  const __m128i across = _mm_srli_epi16(
      _mm_add_epi16(_mm_mullo_epi16(left, _mm_set1_epi16(gx)), _mm_mullo_epi16(right, _mm_set1_epi16(wx))), 8);
  const __m128i weighed = _mm_mullo_epi16(across, _mm_set_epi16(wy, wy, wy, wy, gy, gy, gy, gy));
  const __m128i down = _mm_srli_epi16(_mm_add_epi16(weighed, _mm_srli_si128(weighed, 8)), 8);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(down, zero)));
#else
  std::uint32_t c00 = row[0], c01 = row[1], c10 = row[t.width], c11 = row[t.width + 1];
  if (Flip) {
    std::swap(c00, c01);
    std::swap(c10, c11);
  }
  return Lerp(Lerp(c00, c01, fx), Lerp(c10, c11, fx), fy);
#endif
}

/// t / 255 rounded down in both 16-bit lanes of t, each at most 65025.
inline std::uint32_t Div255Lanes(std::uint32_t t) { return ((t + 0x00010001u + ((t >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu; }

/// One texel (B G R A) over one frame pixel, in the arithmetic SDL's blit of it uses:
/// s * a / 256 + d * (255 - a) / 256, each rounded down, for a plain copy (its MMX blitter),
/// s * a / 255 + d * (255 - a) / 255 for a modulated one.
template <bool Modulated>
inline void Over(std::uint32_t& pixel, std::uint32_t texel, std::uint32_t fade) {
  std::uint32_t a = texel >> 24;
  if (!Modulated) {
    if (a == 0) return;
    if (a == 255) {
      pixel = texel;
      return;
    }
    const std::uint32_t d = pixel, keep = 255 - a;
    const std::uint32_t rb = ((((texel & 0xff00ffu) * a) >> 8) & 0xff00ffu) + ((((d & 0xff00ffu) * keep) >> 8) & 0xff00ffu);
    const std::uint32_t g = ((((texel >> 8) & 0xffu) * a) >> 8) + ((((d >> 8) & 0xffu) * keep) >> 8);
    pixel = (d & 0xff000000u) | rb | g << 8;
    return;
  }
  a = Div255(a * fade);
  if (a == 0) return;
  std::uint32_t rb = texel & 0xff00ffu, g = (texel >> 8) & 0xffu;
  if (a < 255) {
    rb = Div255Lanes(rb * a);
    g = Div255(g * a);
  }
  const std::uint32_t d = pixel, keep = 255 - a;
  rb += Div255Lanes((d & 0xff00ffu) * keep);
  g += Div255(((d >> 8) & 0xffu) * keep);
  pixel = (d & 0xff000000u) | rb | g << 8;
}

#if defined(__SSE2__)
/// Over for four texels onto four pixels on 16-bit lanes, giving exactly what Over gives each.
template <bool Modulated>
inline __m128i Over4(__m128i s, __m128i d, __m128i fade16) {
  const __m128i zero = _mm_setzero_si128();
  // Every lane but the frame's own fourth byte, which the blend leaves as it was.
  const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  const __m128i one = _mm_set1_epi16(1), full = _mm_set1_epi16(255);
  // t / 255 rounded down in each 16-bit lane, t at most 65025.
  const auto div255 = [one](__m128i t) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
  };
  // Each texel's alpha in the 16-bit lanes of its three colours.
  __m128i a = _mm_srli_epi32(s, 24);
  a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
  __m128i aLo = _mm_unpacklo_epi32(a, a), aHi = _mm_unpackhi_epi32(a, a);
  const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
  const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
  if (!Modulated) {
    // The fourth lane keeps d whole: 0 of the texel, 256 / 256 of the pixel.
    const __m128i fourth = _mm_set_epi16(256, 0, 0, 0, 256, 0, 0, 0);
    aLo = _mm_and_si128(aLo, colour);
    aHi = _mm_and_si128(aHi, colour);
    const __m128i keepLo = _mm_or_si128(_mm_and_si128(_mm_sub_epi16(full, aLo), colour), fourth);
    const __m128i keepHi = _mm_or_si128(_mm_and_si128(_mm_sub_epi16(full, aHi), colour), fourth);
    const __m128i lo = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sLo, aLo), 8),
                                     _mm_srli_epi16(_mm_mullo_epi16(dLo, keepLo), 8));
    const __m128i hi = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sHi, aHi), 8),
                                     _mm_srli_epi16(_mm_mullo_epi16(dHi, keepHi), 8));
    __m128i out = _mm_packus_epi16(lo, hi);
    // Clear texels leave the pixel alone and opaque ones replace it whole, as Over does.
    const __m128i alpha = _mm_srli_epi32(s, 24);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    const __m128i opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
    out = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, out));
    return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
  }
  aLo = _mm_and_si128(div255(_mm_mullo_epi16(aLo, fade16)), colour);
  aHi = _mm_and_si128(div255(_mm_mullo_epi16(aHi, fade16)), colour);
  const __m128i keepLo = _mm_and_si128(_mm_sub_epi16(full, aLo), colour);
  const __m128i keepHi = _mm_and_si128(_mm_sub_epi16(full, aHi), colour);
  const __m128i lo = _mm_add_epi16(div255(_mm_mullo_epi16(sLo, aLo)), div255(_mm_mullo_epi16(dLo, keepLo)));
  const __m128i hi = _mm_add_epi16(div255(_mm_mullo_epi16(sHi, aHi)), div255(_mm_mullo_epi16(dHi, keepHi)));
  // The fourth byte: the frame's own, as Over keeps it.
  const __m128i fourth = _mm_set1_epi32(static_cast<int>(0xff000000u));
  return _mm_or_si128(_mm_andnot_si128(fourth, _mm_packus_epi16(lo, hi)), _mm_and_si128(d, fourth));
}
#endif

/// Over for a run of n texels onto n pixels, four at a time on 16-bit lanes where SSE2 is there,
/// giving exactly what Over gives each pixel.
template <bool Modulated>
void OverRun(std::uint32_t* pixels, const std::uint32_t* texels, int n, std::uint32_t fade) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i fade16 = _mm_set1_epi16(static_cast<short>(fade));
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), Over4<Modulated>(s, d, fade16));
  }
#endif
  for (; i < n; ++i) Over<Modulated>(pixels[i], texels[i], fade);
}

/// One row's span of a turned copy, its texel position stepping in 16.16 from (sdx, sdy), a
/// pixel at a time.
template <bool Smooth, bool Flip, bool Modulated>
void TurnedSpan(std::uint32_t* row, int lo, int hi, int sdx, int sdy, int icos, int isin, const Texels& t,
                std::uint32_t fade) {
  const std::uint32_t* texels = t.pixels.data();
  const int w = t.width;
  for (int x = lo; x <= hi; ++x, sdx += icos, sdy += isin) {
    int dx = sdx >> 16;
    const int dy = sdy >> 16;
    if (Flip) dx = w - 1 - dx;
    const std::uint32_t texel = Smooth ? Bilinear<Flip>(t, dx, dy, sdx & 0xffff, sdy & 0xffff)
                                       : texels[static_cast<ptrdiff_t>(dy) * w + dx];
    Over<Modulated>(row[x], texel, fade);
  }
}

#if defined(__SSE2__)
/// Bilinear's arithmetic for two samples at once, the 2 x 2 texels starting at a and at b, with
/// their 8-bit weights across (fx) and down (fy) in the four 16-bit lanes of each sample: the two
/// results as 16-bit lanes, a's first.
template <bool Flip>
inline __m128i BilinearPair(const std::uint32_t* a, const std::uint32_t* b, ptrdiff_t width, __m128i fx, __m128i fy) {
  const __m128i zero = _mm_setzero_si128(), whole = _mm_set1_epi16(256);
  // Each row's left texels in the low half and right ones in the high half, a's before b's;
  // a mirrored picture reads its pair the other way round.
  const __m128i top = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                                         _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
  const __m128i bottom = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + width)),
                                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + width)));
  const __m128i topLeft = Flip ? _mm_unpackhi_epi8(top, zero) : _mm_unpacklo_epi8(top, zero);
  const __m128i topRight = Flip ? _mm_unpacklo_epi8(top, zero) : _mm_unpackhi_epi8(top, zero);
  const __m128i bottomLeft = Flip ? _mm_unpackhi_epi8(bottom, zero) : _mm_unpacklo_epi8(bottom, zero);
  const __m128i bottomRight = Flip ? _mm_unpacklo_epi8(bottom, zero) : _mm_unpackhi_epi8(bottom, zero);
  const __m128i gx = _mm_sub_epi16(whole, fx), gy = _mm_sub_epi16(whole, fy);
  const __m128i upper = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(topLeft, gx), _mm_mullo_epi16(topRight, fx)), 8);
  const __m128i lower =
      _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(bottomLeft, gx), _mm_mullo_epi16(bottomRight, fx)), 8);
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(upper, gy), _mm_mullo_epi16(lower, fy)), 8);
}

/// A bilinear span four pixels at a time, each exactly what TurnedSpan gives it. Four pixels
/// that all land on clear blocks are passed over and four on flat blocks read one texel each;
/// any other four are sampled whole, clear and flat ones too, which gives them the same texel,
/// so that a sprite's edges cost no guess per pixel. Texels must be under 32768 each way.
template <bool Flip, bool Modulated>
void TurnedSpan4(std::uint32_t* row, int lo, int hi, int sdx, int sdy, int icos, int isin, const Texels& t,
                 std::uint32_t fade) {
  const std::uint32_t* texels = t.pixels.data();
  const std::uint8_t* blocks = t.blocks.data();
  const int w = t.width;
  const __m128i fade16 = _mm_set1_epi16(static_cast<short>(fade));
  const __m128i low8 = _mm_set1_epi32(0xff), colours = _mm_set1_epi32(0xffffff);
  // The texel index dy * w + dx from the two 16-bit halves (dx, dy) of each lane.
  const __m128i across = _mm_set1_epi32(1 | w << 16);
  const __m128i last = _mm_set1_epi32(w - 1);
  __m128i vx = _mm_setr_epi32(sdx, sdx + icos, sdx + 2 * icos, sdx + 3 * icos);
  __m128i vy = _mm_setr_epi32(sdy, sdy + isin, sdy + 2 * isin, sdy + 3 * isin);
  const __m128i stepX = _mm_set1_epi32(4 * icos), stepY = _mm_set1_epi32(4 * isin);
  int x = lo;
  for (; x + 3 <= hi; x += 4, vx = _mm_add_epi32(vx, stepX), vy = _mm_add_epi32(vy, stepY)) {
    __m128i dx = _mm_srai_epi32(vx, 16);
    if (Flip) dx = _mm_sub_epi32(last, dx);
    alignas(16) std::int32_t at[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at),
                    _mm_madd_epi16(_mm_or_si128(dx, _mm_slli_epi32(_mm_srai_epi32(vy, 16), 16)), across));
    const std::uint32_t kinds = static_cast<std::uint32_t>(blocks[at[0]]) | static_cast<std::uint32_t>(blocks[at[1]]) << 8 |
                                static_cast<std::uint32_t>(blocks[at[2]]) << 16 |
                                static_cast<std::uint32_t>(blocks[at[3]]) << 24;
    if (kinds == Texels::kClearBlock * 0x01010101u) continue;
    __m128i s;
    if (kinds == Texels::kFlatBlock * 0x01010101u) {
      s = _mm_setr_epi32(static_cast<int>(texels[at[0]]), static_cast<int>(texels[at[1]]),
                         static_cast<int>(texels[at[2]]), static_cast<int>(texels[at[3]]));
    } else {
      // Each pixel's 8-bit weights spread over its four 16-bit lanes, two pixels a register.
      __m128i fx = _mm_and_si128(_mm_srli_epi32(vx, 8), low8), fy = _mm_and_si128(_mm_srli_epi32(vy, 8), low8);
      fx = _mm_or_si128(fx, _mm_slli_epi32(fx, 16));
      fy = _mm_or_si128(fy, _mm_slli_epi32(fy, 16));
      const __m128i first = BilinearPair<Flip>(texels + at[0], texels + at[1], w, _mm_unpacklo_epi32(fx, fx),
                                               _mm_unpacklo_epi32(fy, fy));
      const __m128i second = BilinearPair<Flip>(texels + at[2], texels + at[3], w, _mm_unpackhi_epi32(fx, fx),
                                                _mm_unpackhi_epi32(fy, fy));
      s = _mm_packus_epi16(first, second);
    }
    __m128i* to = reinterpret_cast<__m128i*>(row + x);
    // Four opaque texels of a plain copy replace the pixels whole, as Over does.
    if (!Modulated && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(s, colours), _mm_set1_epi32(-1))) == 0xffff)
      _mm_storeu_si128(to, s);
    else
      _mm_storeu_si128(to, Over4<Modulated>(s, _mm_loadu_si128(to), fade16));
  }
  const int done = x - lo;
  TurnedSpan<true, Flip, Modulated>(row, x, hi, sdx + done * icos, sdy + done * isin, icos, isin, t, fade);
}
#endif

using SpanFunction = void (*)(std::uint32_t*, int, int, int, int, int, int, const Texels&, std::uint32_t);

/// The span for a copy: bilinear ones four pixels at a time where SSE2 is there and the picture
/// fits its 16-bit index arithmetic.
SpanFunction SpanFor(bool smooth, bool flip, bool modulated, bool portable, const Texels& t) {
#if defined(__SSE2__)
  if (smooth && !portable && t.width < 32768 && t.height < 32768) {
    static constexpr SpanFunction wide[4] = {TurnedSpan4<false, false>, TurnedSpan4<false, true>,
                                             TurnedSpan4<true, false>, TurnedSpan4<true, true>};
    return wide[(flip ? 2 : 0) + (modulated ? 1 : 0)];
  }
#endif
  (void)portable;
  (void)t;
  static constexpr SpanFunction spans[8] = {
      TurnedSpan<false, false, false>, TurnedSpan<false, false, true>, TurnedSpan<false, true, false>,
      TurnedSpan<false, true, true>,   TurnedSpan<true, false, false>, TurnedSpan<true, false, true>,
      TurnedSpan<true, true, false>,   TurnedSpan<true, true, true>};
  return spans[(smooth ? 4 : 0) + (flip ? 2 : 0) + (modulated ? 1 : 0)];
}

}  // namespace

PixelRect FillArea(const RectF& rect, int width, int height) {
  // Where SDL's own fill of a float rectangle lands.
  return {std::max(static_cast<int>(rect.x), 0), std::max(static_cast<int>(rect.y), 0),
          std::min(static_cast<int>(rect.x) + std::max(static_cast<int>(rect.w), 1), width),
          std::min(static_cast<int>(rect.y) + std::max(static_cast<int>(rect.h), 1), height)};
}

// Where the processor has AVX2 the fill's lanes are twice as wide; the loop below is written for
// the compiler to widen, and gives the same bytes either way.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__linux__)
__attribute__((target_clones("avx2", "default")))
#endif
void CopyPixelRows(SDL_Surface* frame, const std::uint32_t* from, int fromWidth, const PixelRect& area) {
  auto* pixels = static_cast<std::uint8_t*>(frame->pixels);
  const size_t bytes = static_cast<size_t>(area.x1 - area.x0) * 4;
  for (int y = area.y0; y < area.y1; ++y)
    std::memcpy(pixels + static_cast<ptrdiff_t>(y) * frame->pitch + area.x0 * 4,
                from + static_cast<ptrdiff_t>(y) * fromWidth + area.x0, bytes);
}

void BlendFillPixels(std::uint8_t* pixels, int pitch, const PixelRect& area, SDL_Color c) {
  if (area.Empty()) return;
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
  const int bytes = (area.x1 - area.x0) * 4;
  for (int y = area.y0; y < area.y1; ++y) {
    std::uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * pitch + area.x0 * 4;
    int i = 0;
    for (; i + 16 <= bytes; i += 16)
      for (int j = 0; j < 16; ++j) row[i + j] = blend(row[i + j], keeps[j], adds[j]);
    for (; i < bytes; ++i) row[i] = blend(row[i], keeps[i & 15], adds[i & 15]);
  }
}

bool BlendFill(SDL_Surface* frame, const RectF& rect, SDL_Color c) {
  const PixelRect area = FillArea(rect, frame->w, frame->h);
  if (area.Empty()) return true;
  if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0) {
    Warn("gfx: blending a fill failed: %s", SDL_GetError());
    return false;
  }
  BlendFillPixels(static_cast<std::uint8_t*>(frame->pixels), frame->pitch, area, c);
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
  if (w <= 0 || h <= 0 || copy.alpha == 0 || static_cast<int>(t.pixels.size()) != w * h ||
      t.blocks.size() != t.pixels.size() || t.rowRuns.size() != static_cast<size_t>(h) + 1)
    return;
  // SDL puts its copy down on the whole pixel the rectangle starts in, and turns it about the
  // rectangle's own (fractional) centre.
  const float centreX = copy.dst.w / 2.0f, centreY = copy.dst.h / 2.0f;
  const Turn turn = TurnOf(w, h, copy.rotationDeg, centreX, centreY);
  const int originX = static_cast<int>(copy.dst.x) + turn.x, originY = static_cast<int>(copy.dst.y) + turn.y;
  const int x0 = std::max(0, -originX), x1 = std::min(turn.w, frame->w - originX);
  const int y0 = std::max(0, std::max(copy.clipTop, 0) - originY);
  const int y1 = std::min(turn.h, std::min(copy.clipBottom, frame->h) - originY);
  if (x0 >= x1 || y0 >= y1) return;
  auto* pixels = static_cast<std::uint8_t*>(frame->pixels);
  const std::uint32_t fade = copy.alpha;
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
    if (turn.quarter == 0 && !copy.flipX) {
      // Upright: each row of the frame is a row of the picture, and only its runs are visited,
      // opaque ones of a plain copy copied whole.
      for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = rowOf(y);
        const std::uint32_t* texels = t.pixels.data() + static_cast<ptrdiff_t>(y) * w;
        const size_t last = static_cast<size_t>(t.rowRuns[static_cast<size_t>(y) + 1]);
        for (size_t r = static_cast<size_t>(t.rowRuns[static_cast<size_t>(y)]); r < last; ++r) {
          const int from = std::max(t.runs[r].from, x0), to = std::min(t.runs[r].to, x1);
          if (from >= to) continue;
          if (copy.modulated)
            OverRun<true>(row + from, texels + from, to - from, fade);
          else if (t.runs[r].opaque)
            std::copy(texels + from, texels + to, row + from);
          else
            OverRun<false>(row + from, texels + from, to - from, fade);
        }
      }
      return;
    }
    for (int y = y0; y < y1; ++y) {
      std::uint32_t* row = rowOf(y);
      const std::uint32_t* texel = t.pixels.data() + start + stepY * y + stepX * x0;
      if (copy.modulated)
        for (int x = x0; x < x1; ++x, texel += stepX) Over<true>(row[x], *texel, fade);
      else
        for (int x = x0; x < x1; ++x, texel += stepX) Over<false>(row[x], *texel, fade);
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
  const SpanFunction span = SpanFor(copy.smooth, copy.flipX, copy.modulated, copy.portable, t);
  const double inverseCos = icos == 0 ? 0.0 : 1.0 / static_cast<double>(icos < 0 ? -icos : icos);
  const double inverseSin = isin == 0 ? 0.0 : 1.0 / static_cast<double>(isin < 0 ? -isin : isin);
  // The rows' spans are worked out a batch at a time before any is drawn: apart from the
  // drawing, each row's arithmetic overlaps the next one's.
  struct RowSpan {
    int y, lo, hi, sdx, sdy;
  };
  constexpr int kBatch = 64;
  RowSpan spans[kBatch];
  const double srcX = turn.x + 0.5 - centreX;
  for (int from = y0; from < y1; from += kBatch) {
    int n = 0;
    for (int y = from; y < std::min(y1, from + kBatch); ++y) {
      const double srcY = turn.y + y + 0.5 - centreY;
      const int sdx0 = static_cast<int>((static_cast<double>(turn.icos) * srcX - static_cast<double>(turn.isin) * srcY) + cx - kHalf);
      const int sdy0 = static_cast<int>((static_cast<double>(turn.isin) * srcX + static_cast<double>(turn.icos) * srcY) + cy - kHalf);
      int lo = x0, hi = x1 - 1;
      Narrow(sdx0, icos, inverseCos, loX, hiX, lo, hi);
      Narrow(sdy0, isin, inverseSin, 0, hiY, lo, hi);
      spans[n] = {y, lo, hi, sdx0 + turn.icos * lo, sdy0 + turn.isin * lo};
      n += lo <= hi ? 1 : 0;
    }
    for (int i = 0; i < n; ++i)
      span(rowOf(spans[i].y), spans[i].lo, spans[i].hi, spans[i].sdx, spans[i].sdy, turn.icos, turn.isin, t, fade);
  }
}

}  // namespace hm
