#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/Image.h"

namespace hm {

/// Where a small picture is one colour: its texels (RGBA in memory order) and summed-area tables
/// of where a texel differs from its left and from its upper neighbour, (width + 1) x (height + 1).
/// A stretched rectangle of one colour can then be drawn as a fill, several times cheaper than a
/// copy. Pictures above kLargestTexels are not mapped: no rectangle of theirs counts as flat.
class FlatAreas final {
 public:
  static constexpr int kLargestTexels = 128 * 128;

  /// Maps a picture, replacing what was mapped before.
  void Map(const Image& image);
  /// True, with the colour, when every texel of the rectangle shares one colour; false outside
  /// the picture, for an empty rectangle or an unmapped picture.
  bool Flat(int x, int y, int w, int h, std::uint32_t& rgba) const;

 private:
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> texels, leftSteps, upSteps;
};

}  // namespace hm
