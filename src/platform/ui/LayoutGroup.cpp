/*
 * Lays out a row or a column in two passes: the first measures the children that take part and
 * adds up their lengths, the second writes their anchors, size and position. The group may resize
 * itself in between, so the sum must be complete before a child is placed.
 */
#include "platform/ui/LayoutGroup.h"

#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace hm {

namespace {

struct Item {
  RectTransform* rect;
  Vec2 size;
};

/// The axis component: x for a row's main axis, y for a column's.
float& Along(Vec2& v, bool x) { return x ? v.x : v.y; }

}  // namespace

void LayoutGroup::Arrange(bool horizontal, bool controlMain, bool controlCross) {
  RectTransform* self = GetComponent<RectTransform>();
  if (!self) return;
  Vec2 inner = self->Size() - Vec2{padding.left + padding.right, padding.top + padding.bottom};
  // Scratch only, kept so that laying out every frame does not allocate.
  static std::vector<Item> items;
  items.clear();
  float mainTotal = 0;
  for (int i = 0; i < object().ChildCount(); ++i) {
    Object* child = object().GetChild(i);
    RectTransform* rt = child->ActiveSelf() ? child->GetComponent<RectTransform>() : nullptr;
    if (!rt) continue;
    const LayoutElement* le = child->GetComponent<LayoutElement>();
    if (le && le->enabled() && le->ignoreLayout) continue;
    bool asks = le && le->enabled();
    // Negative means no wish, so a preferred size of 0 is still obeyed.
    Vec2 preferred{asks ? le->preferredWidth : -1, asks ? le->preferredHeight : -1};
    Vec2 size = rt->Size();
    float& along = Along(size, horizontal);
    float& across = Along(size, !horizontal);
    if (controlMain && Along(preferred, horizontal) >= 0) along = Along(preferred, horizontal);
    if (controlCross) {
      float wanted = Along(preferred, !horizontal);
      across = wanted >= 0 ? wanted : Along(inner, !horizontal);
    }
    mainTotal += along;
    items.push_back({rt, size});
  }
  // Spacing goes between neighbours only: three children of 100 with spacing 10 make 320.
  if (items.size() > 1) mainTotal += spacing * static_cast<float>(items.size() - 1);

  if (resizeToContent) {
    // sizeDelta adds straight to the size, so an inner length of 300 with 320 of content grows by
    // 20, and the slack below becomes 0.
    float grow = mainTotal - Along(inner, horizontal);
    Along(self->sizeDelta, horizontal) += grow;
    Along(inner, horizontal) += grow;
  }
  // Measured from the top-left corner, x right and y down.
  float column = AnchorColumn(childAlignment), row = AnchorRowFromTop(childAlignment);
  // The alignment fraction shares out the slack: padding 10, slack 80 and fraction 0.5 start the
  // row at 50.
  float cursor = horizontal ? padding.left + (inner.x - mainTotal) * column
                            : padding.top + (inner.y - mainTotal) * row;
  for (Item& it : items) {
    float x = horizontal ? cursor : padding.left + (inner.x - it.size.x) * column;
    float y = horizontal ? padding.top + (inner.y - it.size.y) * row : cursor;
    RectTransform& rt = *it.rect;
    rt.anchorMin = rt.anchorMax = {0, 1};
    rt.sizeDelta = it.size;
    // Goes from the top-left corner to the pivot, with y negated because rects are y up: a 100x40
    // child at (10, 20) with a central pivot gets (60, -40).
    rt.anchoredPosition = {x + rt.pivot.x * it.size.x, -(y + (1 - rt.pivot.y) * it.size.y)};
    cursor += Along(it.size, horizontal) + spacing;
  }
}

}  // namespace hm
