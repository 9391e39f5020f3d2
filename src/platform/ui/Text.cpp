#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/gfx/TextCache.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPainter.h"

namespace hm {

namespace {

/// Frames a label's scale must hold before its type is set at that scale.
constexpr int64_t kStillFrames = 12;

}  // namespace

void Text::Draw(UiPainter& painter, const Rect& r, Color tint, float pixelsPerUnit) {
  TextCache* cache = painter.Text();
  if (!cache || text.empty() || r.Empty()) return;
  const Vec2 scale = object().LocalScale();
  const int64_t now = world().time.frameCount;
  if (!drawnScale_ || scale.x != drawnScale_->x || scale.y != drawnScale_->y) scaleMovedAt_ = now;
  drawnScale_ = scale;
  // Still for a few frames, not one: an animation that pauses a moment before its next swing
  // would otherwise set the type at that size for a single frame or two.
  const bool moving = now - scaleMovedAt_ < kStillFrames;
  if (moving && scale.x == scale.y && scale.x > 0 && scale.x != 1 &&
      DrawScaledBlock(painter, *cache, r, tint, scale.x))
    return;
  TextTexture block = cache->Get(text, StyleIn(*cache, r, pixelsPerUnit), keepFrames);
  if (block.id == 0) return;
  tint.a *= block.alpha;
  painter.Quad(BlockRect(r, static_cast<float>(block.width), static_cast<float>(block.height)), {}, tint, block.id);
}

Rect Text::BlockRect(const Rect& r, float w, float h) const {
  // Whole pixels keep glyphs crisp; a block larger than its rect overflows evenly per alignment.
  const float x = std::round(r.x + (r.width - w) * AnchorColumn(alignment));
  const float y = std::round(r.yMax() - h - (r.height - h) * AnchorRowFromTop(alignment));
  return {x, y, w, h};
}

bool Text::DrawScaledBlock(UiPainter& painter, TextCache& cache, const Rect& r, Color tint, float scale) {
  RectTransform* rt = object().GetComponent<RectTransform>();
  if (!rt) return false;
  // The rect and type size at scale 1, measured as drawing at rest measures them, so that the
  // block is the one a label resting at scale 1 draws.
  object().SetLocalScale({1, 1});
  const Rect rest = rt->ScreenRect();
  const float pixelsPerUnit = rt->PixelsPerUnit().y;
  object().SetLocalScale({scale, scale});
  if (rest.Empty()) return false;
  const TextTexture block = cache.Get(text, StyleIn(cache, rest, pixelsPerUnit), keepFrames);
  if (block.id == 0) return true;
  tint.a *= block.alpha;
  // The scale keeps the pivot where it is.
  const Vec2 pivot{r.x + rt->pivot.x * r.width, r.y + rt->pivot.y * r.height};
  painter.PushScale(pivot, scale);
  painter.Quad(BlockRect(rest, static_cast<float>(block.width), static_cast<float>(block.height)), {}, tint,
               block.id);
  painter.PopScale();
  return true;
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
  // Stays at the smallest size when nothing fits, and the text then overflows.
  int result = smallest;
  if (fits(largest)) {
    result = largest;
  } else {
    // Taller type never fits where shorter did not, so halve the range of sizes.
    int lo = smallest, hi = largest - 1;
    // result holds the largest size that fitted so far: for 12 to 39 the first try is 25, then the
    // search goes on in 26 to 39 or 12 to 24.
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
