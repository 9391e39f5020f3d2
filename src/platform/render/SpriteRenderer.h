#pragma once

#include <memory>

#include "platform/render/PictureTarget.h"
#include "platform/render/QuadGrid.h"
#include "platform/render/Renderable.h"
#include "platform/render/Sprite.h"

namespace hm {

enum class SpriteDrawMode {
  Simple,  ///< the whole picture at its own size times the object's scale
  Sliced,  ///< nine-slice: stretched to `size`, corners kept at their own size
};

/// Shows a sprite at its object's world position, rotation and scale, about the sprite's pivot.
/// Corners of an axis-aligned rectangle.
struct Rect2 {
  Vec2 min, max;
};

/// Shows a sprite at its object's world position, rotation and scale, about the sprite's pivot.
/// Sprites lying wholly outside the screen are skipped before any drawing work.
class SpriteRenderer final : public ComponentOf<SpriteRenderer, Renderable>, public PictureTarget {
 public:
  std::shared_ptr<const Sprite> sprite;  ///< none draws nothing
  Color color = Color::White();          ///< multiplied with the picture
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  Vec2 size{1, 1};                       ///< world units before scale; Sliced mode only
  bool flipX = false;                    ///< mirrors the picture left-right about the pivot
  /// Lies behind everything else and covers the whole view: drawn opaque, 1:1, from a copy
  /// made at the screen's size over the frame's clear colour (made again whenever the picture,
  /// colour, placement or view changes). Where the view reaches past a Simple one, the picture
  /// repeats, mirrored at each edge. Unturned sprites only; turned ones draw as usual.
  bool backdrop = false;

  /// The local-space grid Draw uses, before flipX: sprite pixels / pixelsPerUnit (or `size`)
  /// about the pivot.
  QuadGrid Grid() const;
  /// The local-space rectangle Grid covers, before flipX: min x, min y, max x, max y.
  Rect2 Extent() const;
  void Draw(Renderer& renderer, const View& view) const override;

  Color PictureColor() const override { return color; }
  void SetPictureColor(Color c) override { color = c; }
  void SetPictureSprite(std::shared_ptr<const Sprite> s) override { sprite = std::move(s); }
};

}  // namespace hm
