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
class SpriteRenderer final : public ComponentOf<SpriteRenderer, Renderable>, public PictureTarget {
 public:
  std::shared_ptr<const Sprite> sprite;  ///< none draws nothing
  Color color = Color::White();          ///< multiplied with the picture
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  Vec2 size{1, 1};                       ///< world units before scale; Sliced mode only
  bool flipX = false;                    ///< mirrors the picture left-right about the pivot

  /// The local-space grid Draw uses, before flipX: sprite pixels / pixelsPerUnit (or `size`)
  /// about the pivot.
  QuadGrid Grid() const;
  void Draw(Renderer& renderer, const View& view) const override;

  Color PictureColor() const override { return color; }
  void SetPictureColor(Color c) override { color = c; }
  void SetPictureSprite(std::shared_ptr<const Sprite> s) override { sprite = std::move(s); }
};

}  // namespace hm
