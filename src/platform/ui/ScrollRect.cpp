/*
 * Converts between the content's place in screen pixels and a 0..1 position per axis, and keeps
 * content and scrollbars in agreement. Sync is the hub: it clamps the content, then lets SyncBar
 * either pull the content to a moved bar or push the content's position into the bar.
 * `lastBarValue` tells these two cases apart.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/core/Log.h"

namespace hm {

namespace {

/// Part of the content's extra length scrolled past the viewport's start; `fits` when none.
float Normalized(float contentStart, float contentLength, float viewStart, float viewLength,
                 float fits) {
  // Content 1000 long in a view of 400 has 600 extra; starting 150 before the view, it reads 150 /
  // 600 = 0.25.
  float extra = contentLength - viewLength;
  return extra > 0 ? Clamp01((viewStart - contentStart) / extra) : fits;
}

}  // namespace

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetComponent<RectTransform>();
}

Vec2 ScrollRect::NormalizedPosition() const {
  RectTransform* vp = Viewport();
  RectTransform* c = content.Get();
  if (!vp || !c) return {0, 1};
  Rect v = vp->ScreenRect(), r = c->ScreenRect();
  return {Normalized(r.x, r.width, v.x, v.width, 0), Normalized(r.y, r.height, v.y, v.height, 1)};
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  RectTransform* vp = Viewport();
  RectTransform* c = content.Get();
  if (!vp || !c) return;
  if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
    Warn("ui: ScrollRect::SetNormalizedPosition: not a number, ignored");
    return;
  }
  Rect v = vp->ScreenRect(), r = c->ScreenRect();
  Vec2 shift;
  if (r.width > v.width) shift.x = v.x - Clamp01(position.x) * (r.width - v.width) - r.x;
  if (r.height > v.height) shift.y = v.y - Clamp01(position.y) * (r.height - v.height) - r.y;
  c->MoveByPixels(shift);
  // Clamp rather than Sync, because SyncBar calls this method before it records the bar's value,
  // and Sync would come back here without end. The bars catch up at the next Sync.
  Clamp();
}

void ScrollRect::DragBy(Vec2 pixels) {
  RectTransform* c = content.Get();
  if (!c) return;
  c->MoveByPixels({horizontal ? pixels.x : 0, vertical ? pixels.y : 0});
  Sync();
}

void ScrollRect::Clamp() {
  RectTransform* vp = Viewport();
  RectTransform* c = content.Get();
  if (!vp || !c) return;
  Rect v = vp->ScreenRect(), r = c->ScreenRect();
  Vec2 shift;
  if (horizontal) {
    // Content 1000 wide in a view from 0 to 400 may start between -600 and 0. Content that fits is
    // handled apart, since std::clamp needs its low bound no greater than its high one.
    float x = r.width <= v.width ? v.x : std::clamp(r.x, v.xMax() - r.width, v.x);
    shift.x = x - r.x;
  }
  if (vertical) {
    float y = r.height <= v.height ? v.yMax() - r.height : std::clamp(r.y, v.yMax() - r.height, v.y);
    shift.y = y - r.y;
  }
  if (shift.x != 0 || shift.y != 0) c->MoveByPixels(shift);
}

void ScrollRect::Sync() {
  RectTransform* vp = Viewport();
  if (!vp || !content) return;
  vp->clipChildren = true;
  Clamp();
  SyncBar(horizontalScrollbar.Get(), 0);
  SyncBar(verticalScrollbar.Get(), 1);
}

// Relies on Sync having found a viewport and content, as both are used here unchecked. A negative
// `lastBarValue` means the bar has not been synced yet, so the first time the bar follows the
// content.
void ScrollRect::SyncBar(Scrollbar* bar, int axis) {
  if (!bar) return;
  bool reversed = bar->direction == ScrollbarDirection::RightToLeft ||
                  bar->direction == ScrollbarDirection::TopToBottom;
  // The bar was moved (dragged or set) since it last showed the content: follow it.
  if (lastBarValue[axis] >= 0 && bar->value != lastBarValue[axis]) {
    // Both axes are read so that the other one keeps its position when this one is replaced.
    Vec2 n = NormalizedPosition();
    float wanted = reversed ? 1 - bar->value : bar->value;
    (axis == 0 ? n.x : n.y) = wanted;
    SetNormalizedPosition(n);
  }
  Rect v = Viewport()->ScreenRect(), r = content->ScreenRect();
  float viewLength = axis == 0 ? v.width : v.height, contentLength = axis == 0 ? r.width : r.height;
  bar->size = contentLength > viewLength ? Clamp01(viewLength / contentLength) : 1;
  Vec2 n = NormalizedPosition();
  float shown = axis == 0 ? n.x : n.y;
  if (reversed) shown = 1 - shown;
  // The tolerance keeps rounding differences from running the bar's handlers.
  if (std::fabs(shown - bar->value) > 1e-4f) bar->SetValue(shown);
  lastBarValue[axis] = bar->value;
}

}  // namespace hm
