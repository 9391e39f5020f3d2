#pragma once

#include <memory>
#include <vector>

#include "platform/render/Renderable.h"
#include "platform/render/Sprite.h"

namespace hm {

/// A strip through world points (a blade's trail, a rope), set by game code each frame. Width
/// and colour come per point when `widths` / `colors` hold one entry per point, otherwise from
/// the start-to-end gradients along the strip's length. Joins are mitred, capped at
/// `miterLimit` times the half width so that sharp turns do not spike.
class LineRibbon final : public ComponentOf<LineRibbon, Renderable> {
 public:
  std::vector<Vec2> points;          ///< world units, in drawing order
  std::vector<float> widths;         ///< world units, one per point, or empty for the gradient
  std::vector<Color> colors;         ///< one per point, or empty for the gradient
  float startWidth = 0.1f;           ///< world units
  float endWidth = 0.1f;             ///< world units
  Color startColor = Color::White();
  Color endColor = Color::White();
  float miterLimit = 2.0f;           ///< longest join offset, in half widths
  std::shared_ptr<const Sprite> sprite;  ///< stretched along the strip; none draws plain colour

  /// Removes every point.
  void Clear();
  /// Appends a point that takes its width and colour from the gradients.
  void AddPoint(Vec2 point);
  /// Width and colour at point i; i must index `points`.
  float WidthAt(size_t i) const;
  Color ColorAt(size_t i) const;
  /// The strip's corners in world units: two per point, left then right of the direction.
  std::vector<Vec2> Outline() const;

  void Draw(Renderer& renderer, const View& view) const override;

 private:
  /// 0..1 along the strip's length at each point.
  std::vector<float> Progress() const;
};

}  // namespace hm
