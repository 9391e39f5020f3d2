#pragma once

#include <cstdint>
#include <vector>

namespace hm {

/// A picture kept on the CPU for drawing into the software frame: B G R A in memory (the frame's
/// own channel order), straight alpha, rows without padding.
struct Texels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

}  // namespace hm
