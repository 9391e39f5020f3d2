#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/TextCache.h"
#include "platform/ui/UiPainter.h"

namespace hm {

void Text::Draw(UiPainter& painter, const Rect& r, Color tint, float pixelsPerUnit) {
  TextCache* cache = painter.Text();
  if (!cache || text.empty() || r.Empty()) return;
  TextTexture block = cache->Get(text, StyleIn(*cache, r, pixelsPerUnit));
  if (block.id == 0) return;
  const float column = AnchorColumn(alignment);
  float w = static_cast<float>(block.width), h = static_cast<float>(block.height);
  // Whole pixels keep glyphs crisp; a block larger than its rect overflows evenly per alignment.
  float x = std::round(r.x + (r.width - w) * column);
  float y = std::round(r.yMax() - h - (r.height - h) * AnchorRowFromTop(alignment));
  tint.a *= block.alpha;
  painter.Quad({x, y, w, h}, {}, tint, block.id);
}

void Text::Prepare(TextCache& cache, const Rect& r, float pixelsPerUnit) {
  if (text.empty() || r.Empty()) return;
  cache.Prepare(text, StyleIn(cache, r, pixelsPerUnit));
}

int Text::PixelSize(TextCache& cache, const Rect& r, float pixelsPerUnit) {
  return StyleIn(cache, r, pixelsPerUnit).size;
}

TextStyle Text::StyleIn(TextCache& cache, const Rect& r, float pixelsPerUnit) {
  TextStyle style;
  style.size = std::clamp(static_cast<int>(std::lround(fontSize * pixelsPerUnit)), 1, 1000);
  style.bold = bold;
  style.color = color;
  // The outline fades with the fill: a fading fill under a solid outline reads as dark text.
  style.outlineColor = outlineColor;
  style.outlineColor.a *= std::clamp(color.a, 0.0f, 1.0f);
  style.outlineWidth =
      outline ? std::max(1, static_cast<int>(std::lround(outlineWidth * pixelsPerUnit))) : 0;
  style.wrapWidth = wrap ? std::max(1, static_cast<int>(r.width) - 2 * style.outlineWidth) : 0;
  if (shrinkToFit) {
    const int smallest = std::clamp(static_cast<int>(std::lround(minFontSize * pixelsPerUnit)), 1, style.size);
    style.size = FittedSize(cache, style, r, smallest);
  }
  const float column = AnchorColumn(alignment);
  style.align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Right : TextAlign::Center;
  return style;
}

int Text::FittedSize(TextCache& cache, TextStyle style, const Rect& r, int smallest) {
  const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
  if (fit_.text == text && fit_.width == w && fit_.height == h && fit_.size == style.size &&
      fit_.outline == style.outlineWidth && fit_.bold == style.bold && fit_.wrap == wrap)
    return fit_.result;
  const int largest = style.size;
  auto fits = [&](int size) {
    style.size = size;
    const TextSize block = cache.Measure(text, style);
    if (block.width > w || block.height > h) return false;
    // A wrapped word wider than the line would be cut between letters.
    return !wrap || cache.WidestWord(text, style) <= style.wrapWidth;
  };
  int result = smallest;
  if (fits(largest)) {
    result = largest;
  } else {
    // Taller type never fits where shorter did not, so halve the range of sizes.
    int lo = smallest, hi = largest - 1;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      if (fits(mid)) {
        result = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
  }
  fit_ = {text, w, h, largest, style.outlineWidth, style.bold, wrap, result};
  return result;
}

}  // namespace hm
