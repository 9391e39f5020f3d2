/*
 * Works out where a widget lies by walking up its parents on each call; nothing is cached, so a
 * changed anchor or scale counts at once. Resolve keeps the layout rect unscaled and carries scale
 * and offset beside it, WorldRect applies them to get canvas units, and ScreenRect goes on to
 * pixels. MoveByPixels runs the other way, from pixels to anchoredPosition.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"

namespace hm {

RectTransform::Placement RectTransform::Resolve() const {
  const Object& self = object();
  // A canvas ends the walk; its object's own anchors and scale are not read.
  if (const Canvas* canvas = self.GetComponent<Canvas>()) return {canvas->CanvasRect(), {1, 1}, {}};
  Placement parent;
  const Object* up = self.Parent();
  if (up && up->GetComponent<Canvas>()) {
    parent = {up->GetComponent<Canvas>()->CanvasRect(), {1, 1}, {}};
  } else if (const RectTransform* rt = up ? up->GetComponent<RectTransform>() : nullptr) {
    parent = rt->Resolve();
  }
  const Rect& pr = parent.rect;
  Vec2 lo{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
  Vec2 hi{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
  // With both anchors at one point, sizeDelta is the size itself. Stretched over a 400 wide
  // parent, a sizeDelta of -20 gives 380.
  Vec2 size = hi - lo + sizeDelta;
  Vec2 reference{Lerp(lo.x, hi.x, pivot.x), Lerp(lo.y, hi.y, pivot.y)};
  Vec2 p = reference + anchoredPosition;
  Placement own;
  own.rect = {p.x - pivot.x * size.x, p.y - pivot.y * size.y, size.x, size.y};
  // Own scale about the pivot, then the parent's map: q -> parent(p + (q - p) * s).
  Vec2 s = self.LocalScale();
  own.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
  // Keeps the pivot fixed: with p.x 100, scale 0.5 and an unscaled parent the offset is 50, and
  // 100 * 0.5 + 50 is 100 again.
  own.offset = {parent.scale.x * p.x * (1 - s.x) + parent.offset.x,
                parent.scale.y * p.y * (1 - s.y) + parent.offset.y};
  return own;
}

Rect RectTransform::WorldRect() const {
  Placement pl = Resolve();
  float x0 = pl.rect.x * pl.scale.x + pl.offset.x;
  float y0 = pl.rect.y * pl.scale.y + pl.offset.y;
  float x1 = pl.rect.xMax() * pl.scale.x + pl.offset.x;
  float y1 = pl.rect.yMax() * pl.scale.y + pl.offset.y;
  // A negative scale swaps the edges, so they are sorted to keep the size from going negative.
  return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

Rect RectTransform::ScreenRect() const {
  const Canvas* canvas = GetCanvas();
  float k = canvas ? canvas->ScaleFactor() : 1.0f;
  Rect r = WorldRect();
  return {r.x * k, r.y * k, r.width * k, r.height * k};
}

// The layout size, before the widget's own or its parents' scale.
Vec2 RectTransform::Size() const {
  Rect r = Resolve().rect;
  return {r.width, r.height};
}

Canvas* RectTransform::GetCanvas() const { return object().GetComponentInParent<Canvas>(); }

Vec2 RectTransform::PixelsPerUnit() const {
  const Canvas* canvas = GetCanvas();
  float k = canvas ? canvas->ScaleFactor() : 1.0f;
  const Object* up = object().Parent();
  const RectTransform* parent =
      up && !up->GetComponent<Canvas>() ? up->GetComponent<RectTransform>() : nullptr;
  // The parent's scale, not the widget's own, because anchoredPosition is measured in the parent's
  // space.
  Vec2 s = parent ? parent->Resolve().scale : Vec2{1, 1};
  return {s.x * k, s.y * k};
}

void RectTransform::MoveByPixels(Vec2 pixels) {
  Vec2 ppu = PixelsPerUnit();
  // Under a parent scaled to nothing no shift would show, and the division would blow up, so the
  // widget stays put.
  if (std::fabs(ppu.x) < 1e-6f || std::fabs(ppu.y) < 1e-6f) return;
  anchoredPosition += Vec2{pixels.x / ppu.x, pixels.y / ppu.y};
}

void RectTransform::SetScreenPosition(Vec2 pixels) {
  // The pivot stays put under any scale, so a rect scaled to nothing still has its place.
  const Rect r = ScreenRect();
  MoveByPixels(pixels - Vec2{r.x + r.width * pivot.x, r.y + r.height * pivot.y});
}

// The rect becomes exactly the parent's, whatever the pivot; the local scale is kept.
void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {};
  sizeDelta = {};
}

}  // namespace hm
