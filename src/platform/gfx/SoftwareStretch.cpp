/*
 * Scales pictures by mixing neighbouring texels with 7-bit weights, all four bytes of a texel
 * treated alike. The work can go a row at a time: StretchMixRows blends two rows by one weight,
 * and StretchMixSamples or StretchMixLanes blends neighbours along a row at packed sample
 * positions. StretchLanes must first expand those same samples into the weight table that
 * StretchMixLanes reads. StretchTexels instead makes a whole picture in one call, finding its
 * positions with StretchSampler. In the row mixers the index i passes from the widest vector loop
 * down to the scalar one, which finishes whatever is left.
 */
#include "platform/gfx/SoftwareStretch.h"

#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace hm {

// Each channel on a 16-bit lane: a * (128 - w) + b * w is at most 255 * 128, so the lanes never
// carry into each other and the shift gives StretchMix's bytes exactly.

void StretchMixRows(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t w, std::uint32_t* out, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i wb = _mm_set1_epi16(static_cast<short>(w));
  // The two weights add up to 128, so w has to lie in 0 to 128. With a = 200, b = 100 and w = 32 a
  // channel becomes (200 * 96 + 100 * 32) >> 7 = 22400 >> 7 = 175.
  const __m128i wa = _mm_set1_epi16(static_cast<short>((1 << kStretchPrecision) - w));
  for (; i + 4 <= n; i += 4) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(x, zero), wa),
                                     _mm_mullo_epi16(_mm_unpacklo_epi8(y, zero), wb));
    const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(x, zero), wa),
                                     _mm_mullo_epi16(_mm_unpackhi_epi8(y, zero), wb));
    // After the shift each lane is at most 255, so the saturating pack only narrows and never
    // clamps.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_packus_epi16(_mm_srli_epi16(lo, kStretchPrecision), _mm_srli_epi16(hi, kStretchPrecision)));
  }
#endif
  for (; i < n; ++i) out[i] = StretchMix(a[i], b[i], w);
}

// A sample holds the left texel's index above its low 8 bits and the right texel's weight in them:
// 1312 is index 5, weight 32, so 96 parts of row[5] and 32 of row[6]. The vector loop loads both
// texels even at weight 0, so row needs a readable texel after each index it is given.
void StretchMixSamples(const std::uint32_t* row, const std::uint32_t* samples, std::uint32_t* out, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  constexpr int kOne = 1 << kStretchPrecision;
  for (; i + 2 <= n; i += 2) {
    const std::uint32_t s0 = samples[i], s1 = samples[i + 1];
    const short w0 = static_cast<short>(s0 & 0xff), w1 = static_cast<short>(s1 & 0xff);
    // Each pixel's two texels side by side, eight lanes: the left one's four, the right one's.
    const __m128i p0 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + (s0 >> 8))), zero);
    const __m128i p1 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + (s1 >> 8))), zero);
    // The set intrinsic lists the highest lane first, so the right texel's weight comes first here
    // to meet the upper four lanes, and the left texel's complement meets the lower four.
    const __m128i m0 = _mm_mullo_epi16(p0, _mm_set_epi16(w0, w0, w0, w0, static_cast<short>(kOne - w0),
                                                         static_cast<short>(kOne - w0), static_cast<short>(kOne - w0),
                                                         static_cast<short>(kOne - w0)));
    const __m128i m1 = _mm_mullo_epi16(p1, _mm_set_epi16(w1, w1, w1, w1, static_cast<short>(kOne - w1),
                                                         static_cast<short>(kOne - w1), static_cast<short>(kOne - w1),
                                                         static_cast<short>(kOne - w1)));
    // Regroups by side rather than by pixel: the left products of both pixels plus the right
    // products of both, which leaves one finished pixel in each half.
    const __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(m0, m1), _mm_unpackhi_epi64(m0, m1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(_mm_srli_epi16(sum, kStretchPrecision), zero));
  }
#endif
  for (; i < n; ++i) {
    const std::uint32_t index = samples[i] >> 8, weight = samples[i] & 0xff;
    // At weight 0 the right neighbour is not read, so here the index may be the row's last texel.
    out[i] = weight == 0 ? row[index] : StretchMix(row[index], row[index + 1], weight);
  }
}

// Eight weights a sample, in the order the texel pair unpacks to: four for the left texel, then
// four for the right. Weight 32 gives 96 96 96 96 32 32 32 32. The table depends only on the
// samples, so it can serve many rows, but must be rebuilt when they change.
void StretchLanes(const std::uint32_t* samples, int n, std::vector<std::uint16_t>& lanes) {
  lanes.resize(static_cast<size_t>(n) * 8);
  constexpr std::uint16_t kOne = 1 << kStretchPrecision;
  for (int i = 0; i < n; ++i) {
    const std::uint16_t w = static_cast<std::uint16_t>(samples[i] & 0xff);
    std::uint16_t* to = lanes.data() + static_cast<size_t>(i) * 8;
    for (int k = 0; k < 4; ++k) {
      to[k] = static_cast<std::uint16_t>(kOne - w);
      to[k + 4] = w;
    }
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
namespace {

/// StretchMixLanes eight pixels a step on 256-bit lanes, where the processor has AVX2; returns
/// how many pixels it did.
/// Two pixels' texel pairs side by side, each weighed on its own half.
__attribute__((target("avx2"), always_inline)) inline __m256i TwoWeighed(const std::uint32_t* row,
                                                                         const std::uint32_t* samples,
                                                                         const std::uint16_t* lanes, int k) {
  // Widening bytes to 16 bits keeps their order, so pixel k fills the low 128 bits and pixel k + 1
  // the high ones, matching two consecutive groups of eight weights in lanes.
  const __m128i p = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + (samples[k] >> 8))),
                                       _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + (samples[k + 1] >> 8))));
  return _mm256_mullo_epi16(_mm256_cvtepu8_epi16(p),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes + static_cast<size_t>(k) * 8)));
}

// Must be called only once the processor is known to have AVX2. The result is n rounded down to a
// multiple of 8, from which the caller carries on.
__attribute__((target("avx2"))) int StretchMixLanesAvx2(const std::uint32_t* row, const std::uint32_t* samples,
                                                        const std::uint16_t* lanes, std::uint32_t* out, int n) {
  // The halves come out as pixels 0 2 4 6 | 1 3 5 7.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i m01 = TwoWeighed(row, samples, lanes, i), m23 = TwoWeighed(row, samples, lanes, i + 2);
    const __m256i m45 = TwoWeighed(row, samples, lanes, i + 4), m67 = TwoWeighed(row, samples, lanes, i + 6);
    // These unpacks work inside each 128-bit half, so a holds pixels 0 2 | 1 3 and b holds 4 6 | 5
    // 7; the permutation after the pack puts them back in sequence.
    const __m256i a = _mm256_add_epi16(_mm256_unpacklo_epi64(m01, m23), _mm256_unpackhi_epi64(m01, m23));
    const __m256i b = _mm256_add_epi16(_mm256_unpacklo_epi64(m45, m67), _mm256_unpackhi_epi64(m45, m67));
    const __m256i packed =
        _mm256_packus_epi16(_mm256_srli_epi16(a, kStretchPrecision), _mm256_srli_epi16(b, kStretchPrecision));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permutevar8x32_epi32(packed, order));
  }
  return i;
}

}  // namespace
#endif

// The vector loops take their weights from lanes but the scalar tail takes them from samples, so
// both must describe the same positions or the last pixels would differ. For n = 21 with AVX2, 16
// pixels go eight at a time, 4 in the SSE2 loop and 1 in the tail.
void StretchMixLanes(const std::uint32_t* row, const std::uint32_t* samples, const std::uint16_t* lanes,
                     std::uint32_t* out, int n) {
  int i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  // The processor is asked once, on the first call, and the answer kept.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) i = StretchMixLanesAvx2(row, samples, lanes, out, n);
#endif
#if defined(__SSE2__)
  // As StretchMixSamples, four pixels a step, without building each pixel's weights anew.
  const __m128i zero = _mm_setzero_si128();
  auto pair = [&](int k) {
    const __m128i p = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + (samples[k] >> 8))), zero);
    return _mm_mullo_epi16(p, _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + static_cast<size_t>(k) * 8)));
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i m0 = pair(i), m1 = pair(i + 1), m2 = pair(i + 2), m3 = pair(i + 3);
    const __m128i low = _mm_add_epi16(_mm_unpacklo_epi64(m0, m1), _mm_unpackhi_epi64(m0, m1));
    const __m128i high = _mm_add_epi16(_mm_unpacklo_epi64(m2, m3), _mm_unpackhi_epi64(m2, m3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_packus_epi16(_mm_srli_epi16(low, kStretchPrecision), _mm_srli_epi16(high, kStretchPrecision)));
  }
#else
  (void)lanes;
#endif
  for (; i < n; ++i) {
    const std::uint32_t index = samples[i] >> 8, weight = samples[i] & 0xff;
    out[i] = weight == 0 ? row[index] : StretchMix(row[index], row[index + 1], weight);
  }
}

// Sets only width, height and pixels of out; BlendTexels draws nothing until blocks and rowRuns
// match them too. out must not be the same object as from, whose width is still read after out's
// is set. src has to lie inside from, as nothing here clips it. An empty src leaves the resized
// pixels without a picture.
void StretchTexels(const Texels& from, const SDL_Rect& src, int w, int h, bool smooth, Texels& out) {
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  if (w <= 0 || h <= 0 || src.w <= 0 || src.h <= 0) return;
  const StretchSampler across(src.w, w, smooth), down(src.h, h, smooth);
  constexpr int kOne = 1 << kStretchPrecision;
  // Every output row uses the same columns and weights, so they are worked out once, before the
  // row loop.
  std::vector<int> columns(static_cast<size_t>(w)), weights(static_cast<size_t>(w));
  for (int x = 0; x < w; ++x) across.At(x, columns[static_cast<size_t>(x)], weights[static_cast<size_t>(x)]);
  // A row of the picture between two of its rows, each channel kept at 128 times its value: the
  // stretch rounds once, after both steps.
  std::vector<std::uint16_t> mixed((static_cast<size_t>(src.w) + 1) * 4);
  for (int y = 0; y < h; ++y) {
    int row = 0, rowWeight = 0;
    down.At(y, row, rowWeight);
    const auto* upper = reinterpret_cast<const std::uint8_t*>(from.pixels.data() + static_cast<ptrdiff_t>(src.y + row) * from.width + src.x);
    // At weight 0 the lower row is the upper one again, so nothing below the picture's last row is
    // read.
    const std::uint8_t* lower = rowWeight > 0 ? upper + static_cast<ptrdiff_t>(from.width) * 4 : upper;
    for (int i = 0; i < src.w * 4; ++i)
      mixed[static_cast<size_t>(i)] = static_cast<std::uint16_t>(upper[i] * (kOne - rowWeight) + lower[i] * rowWeight);
    // A one-texel-wide picture mixes its only column with itself.
    for (int k = 0; k < 4; ++k) mixed[static_cast<size_t>(src.w) * 4 + static_cast<size_t>(k)] = mixed[static_cast<size_t>(src.w - 1) * 4 + static_cast<size_t>(k)];
    auto* to = reinterpret_cast<std::uint8_t*>(out.pixels.data() + static_cast<ptrdiff_t>(y) * w);
    for (int x = 0; x < w; ++x) {
      // a + 4 is the next column; for the last column it is the extra texel appended to mixed.
      const std::uint16_t* a = mixed.data() + static_cast<size_t>(columns[static_cast<size_t>(x)]) * 4;
      const int wx = weights[static_cast<size_t>(x)];
      // Both weights scale by 128, hence the shift by 14. With both weights 64, columns of 10 over
      // 11 and 11 over 12 are held as 1344 and 1472, giving (1344 * 64 + 1472 * 64) >> 14 = 11;
      // rounding after each step would give 10.
      for (int k = 0; k < 4; ++k)
        to[x * 4 + k] = static_cast<std::uint8_t>((a[k] * (kOne - wx) + a[k + 4] * wx) >> (2 * kStretchPrecision));
    }
  }
}

}  // namespace hm
