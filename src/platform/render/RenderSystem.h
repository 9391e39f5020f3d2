#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/World.h"
#include "platform/gfx/Renderer.h"
#include "platform/render/Renderable.h"
#include "platform/render/Screen.h"

namespace hm {

/// Draws the world once per frame with the main camera: clears to its background colour, draws
/// every active Renderable (sortingOrder ascending, then larger z first, then creation order),
/// then runs `afterWorld` for the screen-space overlay. Without a created Renderer it draws
/// nothing and the components still work.
class RenderSystem final : public System {
 public:
  explicit RenderSystem(World& world) : world_(world) {}

  /// The world's render system, added on first use.
  static RenderSystem& Of(World& world);

  Renderer* renderer = nullptr;        ///< not owned; null when headless
  Screen screen;                       ///< follows the Renderer's drawable size while it has one
  std::function<void()> afterWorld;    ///< runs after the world is drawn, on top of it
  bool present = false;                ///< shows the frame at the end; off to read pixels back
  /// Off: this frame is not drawn (a headless frame no screenshot asks for); the screen still
  /// follows the Renderer, so conversions through the camera stay right.
  bool drawFrame = true;

  void Render() override;
  /// Seconds the last drawn frame's Render took: its drawing calls, the overlay's included.
  double lastDrawSeconds = 0;
  /// Paints the pictures of the active sprite renderers that are painted when first drawn, a
  /// stretch (and an upload's band) at a time while `inTime` says there is time, so that the
  /// frame that first shows them only draws. True once none is left unpainted.
  bool PaintAhead(const std::function<bool()>& inTime);
  /// What this frame would draw, in drawing order.
  std::vector<Renderable*> DrawOrder() const { return Ordered(); }

 private:
  /// The drawing order, sorted again only when the drawn set or a sort key has changed.
  const std::vector<Renderable*>& Ordered() const;

  struct SortKey {
    int sortingOrder = 0;
    float depth = 0;
    bool operator==(const SortKey&) const = default;
  };
  World& world_;
  // The last frame's drawn set in creation order, its keys, and that set sorted.
  mutable std::vector<Renderable*> drawn_;
  mutable std::vector<SortKey> keys_;
  mutable std::vector<std::uint32_t> sorted_;
  mutable std::vector<Renderable*> order_;
};

}  // namespace hm
