/*
 * Keeps two registers of widgets, settled and held, and combines them with the busy lanes to find
 * free room for a notice. Take reparents a notice into a lane, so the lane's active children are
 * themselves the record of who occupies it. Settle leaves the parent alone: it gathers the rects
 * to avoid through Occupied, then has Clear slide the notice from several starting columns. Hold
 * and Place only add obstacles for later Settle calls; notices already settled are not moved
 * again.
 */
#include "platform/ui/NoticeLane.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace hm {

namespace {

/// Far more steps than any canvas is tall, so a settle always ends.
constexpr int kMostSteps = 64;
/// Where a settling notice tries, in its own widths from where it belongs.
constexpr float kColumns[] = {0, -0.5f, 0.5f, -1, 1, -1.5f, 1.5f, -2, 2};

bool Overlap(const Rect& a, const Rect& b) { return !Rect::Intersect(a, b).Empty(); }

const RectTransform* RectOf(const Object& o) { return o.GetComponent<RectTransform>(); }

}  // namespace

NoticeLane* NoticeLane::Find(World& world) { return world.FindObjectOfType<NoticeLane>(); }

bool NoticeLane::Busy(int index, const Object* except) const {
  if (index < 0 || index >= static_cast<int>(lanes.size())) return false;
  const Object* lane = lanes[static_cast<size_t>(index)].Get();
  if (!lane) return false;
  for (int i = 0; i < lane->ChildCount(); ++i) {
    const Object* child = lane->GetChild(i);
    if (child && child != except && child->ActiveSelf() && !child->IsDestroyed()) return true;
  }
  return false;
}

// With three lanes and a preference of 2, the order tried is 2, 0, 1. The notice is not counted
// against its own lane, so taking the same preferred lane again keeps it there. Dead lanes are
// skipped, but if no lane is free and the preferred one is dead, the result is -1 and the notice
// is untouched.
int NoticeLane::Take(Object& notice, int preferred, float largestScale) {
  const int n = static_cast<int>(lanes.size());
  if (n == 0) return -1;
  const int first = std::clamp(preferred, 0, n - 1);
  int pick = first;
  for (int k = 0; k < n; ++k) {
    const int i = (first + k) % n;
    if (lanes[static_cast<size_t>(i)].Get() && !Busy(i, &notice)) {
      pick = i;
      break;
    }
  }
  Object* lane = lanes[static_cast<size_t>(pick)].Get();
  if (!lane) return -1;
  if (notice.Parent() != lane) notice.SetParent(lane, false);
  if (auto* rt = notice.GetComponent<RectTransform>()) {
    rt->anchoredPosition = {};
    // A lane 600 wide with a largest scale of 1.5 gives a rect 400 wide, which grows back to 600
    // at the animation's peak.
    if (const RectTransform* own = RectOf(*lane); own && largestScale > 0) rt->sizeDelta = own->Size() / largestScale;
  }
  return pick;
}

void NoticeLane::Prune(std::vector<Handle<Object>>& list) {
  std::erase_if(list, [](const Handle<Object>& h) { return !h.Get() || h.Get()->IsDestroyed(); });
}

void NoticeLane::Occupied(const Object& except, std::vector<Rect>& out) const {
  for (const auto* list : {&settled_, &held_})
    for (const Handle<Object>& h : *list)
      if (const Object* o = h.Get(); o && o != &except && o->ActiveInHierarchy())
        if (const RectTransform* rt = RectOf(*o)) out.push_back(rt->WorldRect());
  // A busy lane counts with its whole rect, not just its notice's, since that notice may drift
  // anywhere inside.
  for (size_t i = 0; i < lanes.size(); ++i)
    if (Busy(static_cast<int>(i), &except))
      if (const RectTransform* rt = RectOf(*lanes[i].Get())) out.push_back(rt->WorldRect());
}

bool NoticeLane::Clear(RectTransform& rt, const std::vector<Rect>& taken, float direction, float pixelsPerUnit) const {
  const Rect canvas = CanvasRect(rt);
  for (int step = 0; step < kMostSteps; ++step) {
    const Rect me = rt.WorldRect();
    // Tested before the overlap, so a free spot beyond the canvas's top or bottom is still
    // refused.
    if (me.y < canvas.y || me.yMax() > canvas.yMax()) return false;
    auto hit = std::find_if(taken.begin(), taken.end(), [&me](const Rect& r) { return Overlap(me, r); });
    if (hit == taken.end()) return true;
    // Going up, the bottom edge lands `gap` above the obstacle. A notice spanning 100 to 150 that
    // meets one spanning 120 to 180 moves by 180 + 12 - 100 = 92; going down it moves by 120 - 12
    // - 150 = -42. The next step measures again, as the new place may cover another rect.
    const float move = direction > 0 ? hit->yMax() + gap - me.y : hit->y - gap - me.yMax();
    rt.MoveByPixels({0, move * pixelsPerUnit});
  }
  return false;
}

Rect NoticeLane::CanvasRect(const RectTransform& rt) {
  const Canvas* canvas = rt.GetCanvas();
  return canvas ? canvas->CanvasRect() : Rect{-1e9f, -1e9f, 2e9f, 2e9f};
}

void NoticeLane::Settle(Object& notice) {
  Prune(settled_);
  Prune(held_);
  auto* rt = notice.GetComponent<RectTransform>();
  if (!rt) return;
  std::vector<Rect> taken;
  Occupied(notice, taken);
  const Canvas* canvas = rt->GetCanvas();
  const float pixelsPerUnit = canvas ? canvas->ScaleFactor() : 1.0f;
  // Measured at its full size: a notice often starts scaled to nothing and grows.
  const Vec2 scale = notice.LocalScale();
  // At scale zero the rect would be empty and overlap nothing, so any place would seem free.
  notice.SetLocalScale({1, 1});
  // Up from where it belongs, then down; where neither clears, the same half a width to
  // either side, then a width and so on out to two; failing all that, it stays where it belongs.
  const Vec2 start = rt->anchoredPosition;
  const float side = rt->Size().x + gap;
  bool placed = false;
  for (float column : kColumns) {
    for (float direction : {1.0f, -1.0f}) {
      // Each try restarts from the original position, because a failed Clear leaves the notice
      // wherever it stopped.
      rt->anchoredPosition = start + Vec2{column * side, 0};
      if ((placed = Clear(*rt, taken, direction, pixelsPerUnit))) break;
    }
    if (placed) break;
  }
  if (!placed) rt->anchoredPosition = start;
  notice.SetLocalScale(scale);
  if (std::none_of(settled_.begin(), settled_.end(), [&notice](const Handle<Object>& h) { return h.Get() == &notice; }))
    settled_.push_back(notice.GetHandle());
}

void NoticeLane::Hold(Object& widget) {
  Prune(held_);
  if (std::none_of(held_.begin(), held_.end(), [&widget](const Handle<Object>& h) { return h.Get() == &widget; }))
    held_.push_back(widget.GetHandle());
}

void NoticeLane::Place(Object& widget) {
  widget.SetParent(&object(), false);
  Hold(widget);
}

}  // namespace hm
