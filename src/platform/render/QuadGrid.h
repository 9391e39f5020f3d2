#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/gfx/Renderer.h"
#include "platform/render/View.h"

namespace hm {

/// A textured grid in an object's local space: column edges xs with texture u, row edges ys
/// (bottom to top) with texture v. One cell for a plain sprite, three by three for nine-slice.
struct QuadGrid {
  std::vector<float> xs, us;
  std::vector<float> ys, vs;

  /// Draws every cell through `toWorld` and the view, one triangle strip per row.
  void Draw(Renderer& renderer, const View& view, const Affine& toWorld, Color color,
            TextureId texture) const;
};

}  // namespace hm
