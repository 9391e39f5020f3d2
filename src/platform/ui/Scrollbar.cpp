/*
 * Turns drags and presses in screen pixels into a value, and the value into handle anchors. DragBy
 * and JumpTo both end in SetValue, which clamps and notifies but does not move the handle;
 * UpdateHandle must run afterwards for the change to show.
 */
#include "platform/ui/Scrollbar.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/Log.h"

namespace hm {

void Scrollbar::SetValue(float v) {
  if (!std::isfinite(v)) {
    Warn("ui: Scrollbar::SetValue: %f is not a number, ignored", v);
    return;
  }
  v = Clamp01(v);
  if (v == value) return;
  value = v;
  // Handlers run from a copy, so one may add or remove handlers without upsetting the loop.
  auto handlers = onValueChanged;
  for (auto& h : handlers)
    if (h) h(value);
}

bool Scrollbar::IsInteractable() const { return interactable && IsActiveAndEnabled(); }

bool Scrollbar::IsVertical() const {
  return direction == ScrollbarDirection::BottomToTop || direction == ScrollbarDirection::TopToBottom;
}

bool Scrollbar::Reversed() const {
  return direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
}

RectTransform* Scrollbar::Track() const {
  RectTransform* handle = handleRect.Get();
  Object* up = handle ? handle->object().Parent() : nullptr;
  if (RectTransform* track = up ? up->GetComponent<RectTransform>() : nullptr) return track;
  return GetComponent<RectTransform>();
}

void Scrollbar::DragBy(Vec2 pixels) {
  RectTransform* track = Track();
  if (!track) return;
  Rect r = track->ScreenRect();
  // The handle can travel only the track's length less its own: on a 500 pixel track with size 0.2
  // that is 400, so a drag of 100 changes the value by 0.25. A handle filling the track has no
  // travel and would divide by zero.
  float travel = (IsVertical() ? r.height : r.width) * (1 - Clamp01(size));
  if (travel <= 0) return;
  float d = (IsVertical() ? pixels.y : pixels.x) / travel;
  SetValue(value + (Reversed() ? -d : d));
}

void Scrollbar::JumpTo(Vec2 p) {
  RectTransform* track = Track();
  RectTransform* handle = handleRect.Get();
  if (!track || (handle && handle->ScreenRect().Contains(p))) return;
  Rect r = track->ScreenRect();
  float length = IsVertical() ? r.height : r.width;
  float travel = length * (1 - Clamp01(size));
  if (travel <= 0) return;
  float along = IsVertical() ? p.y - r.y : p.x - r.x;
  if (Reversed()) along = length - along;
  // Half the handle is taken off to centre it: a press at 250 on that track gives (250 - 50) / 400
  // = 0.5.
  SetValue((along - length * Clamp01(size) * 0.5f) / travel);
}

void Scrollbar::UpdateHandle() {
  RectTransform* handle = handleRect.Get();
  if (!handle) return;
  float s = Clamp01(size);
  float start = Clamp01(value) * (1 - s);
  // Mirrors the handle's near edge: at value 0 and size 0.2 it starts at 0.8 and ends at 1.
  if (Reversed()) start = 1 - start - s;
  if (IsVertical()) {
    handle->anchorMin = {0, start};
    handle->anchorMax = {1, start + s};
  } else {
    handle->anchorMin = {start, 0};
    handle->anchorMax = {start + s, 1};
  }
  handle->anchoredPosition = {};
  handle->sizeDelta = {};
}

}  // namespace hm
