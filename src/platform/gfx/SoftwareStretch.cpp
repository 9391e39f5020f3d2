#include "platform/gfx/SoftwareStretch.h"

#include <vector>

namespace hm {

void StretchTexels(const Texels& from, const SDL_Rect& src, int w, int h, bool smooth, Texels& out) {
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  if (w <= 0 || h <= 0 || src.w <= 0 || src.h <= 0) return;
  const StretchSampler across(src.w, w, smooth), down(src.h, h, smooth);
  constexpr int kOne = 1 << kStretchPrecision;
  std::vector<int> columns(static_cast<size_t>(w)), weights(static_cast<size_t>(w));
  for (int x = 0; x < w; ++x) across.At(x, columns[static_cast<size_t>(x)], weights[static_cast<size_t>(x)]);
  // A row of the picture between two of its rows, each channel kept at 128 times its value: the
  // stretch rounds once, after both steps.
  std::vector<std::uint16_t> mixed((static_cast<size_t>(src.w) + 1) * 4);
  for (int y = 0; y < h; ++y) {
    int row = 0, rowWeight = 0;
    down.At(y, row, rowWeight);
    const auto* upper = reinterpret_cast<const std::uint8_t*>(from.pixels.data() + static_cast<ptrdiff_t>(src.y + row) * from.width + src.x);
    const std::uint8_t* lower = rowWeight > 0 ? upper + static_cast<ptrdiff_t>(from.width) * 4 : upper;
    for (int i = 0; i < src.w * 4; ++i)
      mixed[static_cast<size_t>(i)] = static_cast<std::uint16_t>(upper[i] * (kOne - rowWeight) + lower[i] * rowWeight);
    // A one-texel-wide picture mixes its only column with itself.
    for (int k = 0; k < 4; ++k) mixed[static_cast<size_t>(src.w) * 4 + static_cast<size_t>(k)] = mixed[static_cast<size_t>(src.w - 1) * 4 + static_cast<size_t>(k)];
    auto* to = reinterpret_cast<std::uint8_t*>(out.pixels.data() + static_cast<ptrdiff_t>(y) * w);
    for (int x = 0; x < w; ++x) {
      const std::uint16_t* a = mixed.data() + static_cast<size_t>(columns[static_cast<size_t>(x)]) * 4;
      const int wx = weights[static_cast<size_t>(x)];
      for (int k = 0; k < 4; ++k)
        to[x * 4 + k] = static_cast<std::uint8_t>((a[k] * (kOne - wx) + a[k + 4] * wx) >> (2 * kStretchPrecision));
    }
  }
}

}  // namespace hm
