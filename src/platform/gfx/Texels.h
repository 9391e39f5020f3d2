#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hm {

/// A picture kept on the CPU for drawing into the software frame: B G R A in memory (the frame's
/// own channel order), straight alpha, rows without padding.
struct Texels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  /// For each texel, what the 2 x 2 block it starts (with its right and lower neighbours) holds:
  /// kClearBlock, kFlatBlock or 0 for anything else. Filled by MapBlocks.
  std::vector<std::uint8_t> blocks;
  static constexpr std::uint8_t kFlatBlock = 1;
  static constexpr std::uint8_t kClearBlock = 2;

  /// Fills `blocks` from `pixels`; the last row and column, which start no block, get 0.
  void MapBlocks() {
    blocks.assign(pixels.size(), 0);
    for (int y = 0; y + 1 < height; ++y)
      for (int x = 0; x + 1 < width; ++x) {
        const std::uint32_t* p = pixels.data() + static_cast<ptrdiff_t>(y) * width + x;
        const std::uint32_t a = p[0], b = p[1], c = p[width], d = p[width + 1];
        std::uint8_t& block = blocks[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        if (((a | b | c | d) >> 24) == 0) block = kClearBlock;
        else if (a == b && a == c && a == d) block = kFlatBlock;
      }
  }
};

}  // namespace hm
