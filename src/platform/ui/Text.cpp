#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/TextCache.h"
#include "platform/ui/UiPainter.h"

namespace hm {

void Text::Draw(UiPainter& painter, const Rect& r, Color tint, float pixelsPerUnit) {
  TextCache* cache = painter.Text();
  if (!cache || text.empty() || r.Empty()) return;
  TextStyle style;
  style.size = std::clamp(static_cast<int>(std::lround(fontSize * pixelsPerUnit)), 1, 1000);
  style.bold = bold;
  style.color = color;
  style.outlineColor = outlineColor;
  style.outlineWidth =
      outline ? std::max(1, static_cast<int>(std::lround(outlineWidth * pixelsPerUnit))) : 0;
  style.wrapWidth = wrap ? std::max(1, static_cast<int>(r.width) - 2 * style.outlineWidth) : 0;
  float column = AnchorColumn(alignment);
  style.align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Right : TextAlign::Center;
  TextTexture block = cache->Get(text, style);
  if (block.id == 0) return;
  float w = static_cast<float>(block.width), h = static_cast<float>(block.height);
  // Whole pixels keep glyphs crisp; a block larger than its rect overflows evenly per alignment.
  float x = std::round(r.x + (r.width - w) * column);
  float y = std::round(r.yMax() - h - (r.height - h) * AnchorRowFromTop(alignment));
  painter.Quad({x, y, w, h}, {}, tint, block.id);
}

}  // namespace hm
