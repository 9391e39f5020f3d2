#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gfx/Texels.h"

namespace hm {

/// SDL's linear stretch works in 16.16 with 7-bit weights.
constexpr int kStretchPrecision = 7;

/// Where SDL's software stretch of `from` texels over `to` pixels samples pixel i: the texel
/// index and the weight of the next one (0..128), edges held; nearest takes the texel under
/// each pixel's centre.
struct StretchSampler {
  int from = 0, start = 0, step = 0;
  bool smooth = true;
  StretchSampler(int from, int to, bool smooth) : from(from), smooth(smooth) {
    step = static_cast<int>((static_cast<long long>(from) << 16) / to);
    // Linear centres pixels on texels: half a step, rounded as SDL rounds it, less half a texel.
    start = smooth ? ((step + 1) >> 1) - (1 << 15) : step / 2;
  }
  void At(int i, int& index, int& weight) const {
    const long long fp = start + static_cast<long long>(step) * i;
    if (!smooth) {
      index = static_cast<int>(std::min<long long>(fp >> 16, from - 1));
      weight = 0;
      return;
    }
    if (fp < 0 || from < 2) {
      index = 0;
      weight = 0;
    } else if ((fp >> 16) > from - 2) {
      index = from - 2;
      weight = 1 << kStretchPrecision;
    } else {
      index = static_cast<int>(fp >> 16);
      weight = static_cast<int>((fp >> (16 - kStretchPrecision)) & ((1 << kStretchPrecision) - 1));
    }
  }
};

/// a to b by w / 128 in each byte lane, two lanes to a 32-bit word.
inline std::uint32_t StretchMix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  const std::uint32_t v = (1u << kStretchPrecision) - w;
  const std::uint32_t rb = (((a & 0xff00ffu) * v + (b & 0xff00ffu) * w) >> kStretchPrecision) & 0xff00ffu;
  const std::uint32_t g = ((((a >> 8) & 0xff00ffu) * v + ((b >> 8) & 0xff00ffu) * w) >> kStretchPrecision) & 0xff00ffu;
  return rb | g << 8;
}

/// out[i] = StretchMix(a[i], b[i], w) for i < n: a row between two rows of a picture.
void StretchMixRows(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t w, std::uint32_t* out, int n);
/// out[i] = StretchMix(row[s >> 8], row[(s >> 8) + 1], s & 0xff) with s = samples[i], i < n: a row
/// stretched across a span of pixels, each between two texels; `row` holds the texel after the
/// last one sampled too.
void StretchMixSamples(const std::uint32_t* row, const std::uint32_t* samples, std::uint32_t* out, int n);
/// Each pixel's two weights as StretchMixLanes reads them, eight 16-bit lanes a pixel (128 - w
/// four times, then w four times), laid out once for a row stretched over and over.
void StretchLanes(const std::uint32_t* samples, int n, std::vector<std::uint16_t>& lanes);
/// StretchMixSamples, exactly, with the weights laid out ahead by StretchLanes.
void StretchMixLanes(const std::uint32_t* row, const std::uint32_t* samples, const std::uint16_t* lanes,
                     std::uint32_t* out, int n);

/// The texel rectangle `src` of `from` (inside it) stretched to w x h as SDL's software
/// stretch of it into a picture of its own format does (linear when `smooth`, else nearest);
/// `out`'s blocks and runs are not mapped.
void StretchTexels(const Texels& from, const SDL_Rect& src, int w, int h, bool smooth, Texels& out);

}  // namespace hm
