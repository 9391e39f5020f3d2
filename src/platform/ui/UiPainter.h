#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/gfx/Renderer.h"
#include "platform/ui/Rect.h"

namespace hm {

class TextCache;

/// Draws widget geometry in screen pixels (y up) onto a Renderer, clipped to a stack of rects
/// and scaled by a stack of pressed-look scales. Upright quads become copies of texel
/// rectangles (cropped by the clip); polygons and mirrored quads are clipped as geometry and
/// drawn as triangle strips.
class UiPainter {
 public:
  UiPainter(Renderer& renderer, TextCache* text);

  /// Texture coordinates of a quad's top-left and bottom-right corners, 0..1.
  struct Uv {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  };

  /// An axis-aligned quad, its edges on whole pixels; texture 0 is a plain colour.
  void Quad(const Rect& rect, const Uv& uv, Color color, TextureId texture);
  /// A convex polygon, its texture coordinates one per point.
  void Polygon(const std::vector<Vec2>& points, const std::vector<Vec2>& uvs, Color color,
               TextureId texture);
  /// Narrows the clip to a rect (given before the current scale is applied), on whole pixels.
  void PushClip(const Rect& rect);
  void PopClip();
  /// Scales everything drawn until the matching pop about a screen point.
  void PushScale(Vec2 centre, float scale);
  void PopScale();
  /// The current clip, screen pixels.
  const Rect& Clip() const { return clips.back(); }
  /// Null when there is no font to draw labels with.
  TextCache* Text() const { return text; }

  /// A polygon corner while clipping: screen point and texture coordinates.
  struct Corner {
    Vec2 p;
    Vec2 uv;
  };

 private:
  struct Map {
    Vec2 scale{1, 1};
    Vec2 offset;
    Vec2 Apply(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
  };
  Renderer& renderer;
  TextCache* text;
  float screenHeight = 0;
  std::vector<Rect> clips;
  std::vector<Map> maps;
  // Kept between polygons so that drawing does not allocate each time.
  std::vector<Corner> corners, spareCorners;
  std::vector<Vertex> strip;
};

}  // namespace hm
