/*
 * Draws a grid row by row, transforming each vertex to world space and then to pixels. Edge lists
 * that are too short or differ in length from their texture coordinates draw nothing.
 */
#include "platform/render/QuadGrid.h"

namespace hm {

void QuadGrid::Draw(Renderer& renderer, const View& view, const Affine& toWorld, Color color,
                    TextureId texture) const {
  if (xs.size() < 2 || ys.size() < 2 || us.size() != xs.size() || vs.size() != ys.size()) return;
  std::vector<Vertex> strip;
  strip.reserve(xs.size() * 2);
  for (size_t row = 0; row + 1 < ys.size(); ++row) {
    strip.clear();
    for (size_t col = 0; col < xs.size(); ++col) {
      // Upper then lower edge per column makes the strip zigzag: four column edges give eight
      // vertices per row.
      for (size_t r : {row + 1, row}) {
        const Vec2 p = view.WorldToPixels(toWorld.Apply({xs[col], ys[r]}));
        strip.push_back(Vertex{p.x, p.y, color, us[col], vs[r]});
      }
    }
    renderer.DrawTriangleStrip(strip, texture);
  }
}

}  // namespace hm
