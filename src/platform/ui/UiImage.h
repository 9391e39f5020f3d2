#pragma once
#include <memory>

#include "platform/gfx/Renderer.h"
#include "platform/ui/Graphic.h"
#include "platform/render/Sprite.h"

namespace hm {

enum class ImageType {
  Simple,  ///< the picture stretched over the rect
  Sliced,  ///< nine-slice: the sprite's borders keep their size
  Filled,  ///< only fillAmount of the picture, by fillMethod
};

/// A picture widget (named apart from the gfx layer's CPU Image). Without a sprite it is a
/// rectangle of its colour. A sprite at 100 pixels per unit draws one texture pixel per canvas unit.
class UiImage final : public ComponentOf<UiImage, Graphic> {
 public:
  std::shared_ptr<const Sprite> sprite;
  ImageType type = ImageType::Simple;
  /// Simple pictures keep the sprite's aspect, centred in the rect.
  bool preserveAspect = false;
  /// Horizontal fills from the left, vertical from the bottom, radial clockwise from 12 o'clock.
  FillMethod fillMethod = FillMethod::Horizontal;
  /// 0..1; values outside are clamped when drawn.
  float fillAmount = 1;

  void Draw(UiPainter& painter, const Rect& screenRect, Color tint, float pixelsPerUnit) override;

 private:
  void DrawSliced(UiPainter& painter, const Rect& r, Color c, float pixelsPerUnit) const;
  void DrawFilled(UiPainter& painter, const Rect& r, Color c) const;
  Rect Fitted(const Rect& r) const;
};

}  // namespace hm
