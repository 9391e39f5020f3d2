#pragma once

#include "platform/core/Component.h"
#include "platform/gfx/Renderer.h"
#include "platform/render/View.h"

namespace hm {

/// Base of the components the RenderSystem draws in the world: by sortingOrder, then farther
/// z first, then creation order. Only active and enabled ones are drawn.
class Renderable : public Component {
 public:
  int sortingOrder = 0;  ///< higher draws over lower

  /// Draws this frame's picture; called by the RenderSystem only.
  virtual void Draw(Renderer& renderer, const View& view) const = 0;
  /// World z: larger is farther, drawn first at equal sortingOrder.
  virtual float Depth() const;
};

}  // namespace hm
