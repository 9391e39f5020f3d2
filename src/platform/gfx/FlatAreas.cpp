/*
 * Answers whether a rectangle of an image has one colour, in constant time. Map counts colour
 * changes between neighbouring texels into two summed tables, and Flat takes four lookups from
 * each. Map must run first; until then, or after it rejects an image, Flat returns false.
 */
#include "platform/gfx/FlatAreas.h"

#include <cstddef>
#include <cstring>

namespace hm {

void FlatAreas::Map(const Image& image) {
  texels.clear();
  leftSteps.clear();
  upSteps.clear();
  width = height = 0;
  const int w = image.Width(), h = image.Height();
  if (w <= 0 || h <= 0 || w * h > kLargestTexels) return;
  width = w;
  height = h;
  const size_t stride = static_cast<size_t>(w + 1);
  texels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  std::memcpy(texels.data(), image.Data(), texels.size() * 4);
  // The extra row and column of zeros let rectangles at the image's edge be summed without special
  // cases.
  leftSteps.assign(stride * static_cast<size_t>(h + 1), 0);
  upSteps.assign(stride * static_cast<size_t>(h + 1), 0);
  auto texel = [&](int x, int y) { return texels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; };
  auto cell = [&](std::vector<std::uint32_t>& t, int x, int y) -> std::uint32_t& {
    return t[static_cast<size_t>(y) * stride + static_cast<size_t>(x)];
  };
  for (int y = 0; y < h; ++y) {
    std::uint32_t left = 0, up = 0;
    for (int x = 0; x < w; ++x) {
      left += x > 0 && texel(x, y) != texel(x - 1, y) ? 1u : 0u;
      up += y > 0 && texel(x, y) != texel(x, y - 1) ? 1u : 0u;
      // Row total so far plus everything above. A row A A B stores 0 0 0 1.
      cell(leftSteps, x + 1, y + 1) = cell(leftSteps, x + 1, y) + left;
      cell(upSteps, x + 1, y + 1) = cell(upSteps, x + 1, y) + up;
    }
  }
}

bool FlatAreas::Flat(int x, int y, int w, int h, std::uint32_t& rgba) const {
  // On false, `rgba` is left untouched.
  if (texels.empty() || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > width || y + h > height) return false;
  const size_t stride = static_cast<size_t>(width + 1);
  // Over A A B, the first two texels sum to 0 and the last two to 1. Flat skips the first column's
  // left steps and the first row's up steps, which compare with texels outside the rectangle.
  auto sum = [&](const std::vector<std::uint32_t>& t, int x0, int y0, int x1, int y1) {
    auto at = [&](int cx, int cy) { return t[static_cast<size_t>(cy) * stride + static_cast<size_t>(cx)]; };
    return at(x1, y1) + at(x0, y0) - at(x1, y0) - at(x0, y1);
  };
  // No step inside the rectangle, leftwards or upwards, means one colour throughout.
  if (sum(leftSteps, x + 1, y, x + w, y + h) != 0 || sum(upSteps, x, y + 1, x + w, y + h) != 0) return false;
  rgba = texels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  return true;
}

}  // namespace hm
