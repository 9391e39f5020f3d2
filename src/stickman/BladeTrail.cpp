#include "stickman/BladeTrail.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/LineRibbon.h"
#include "stickman/Blade.h"

namespace hm {

void BladeTrail::Update() {
  Collect();
  Feed();
}

void BladeTrail::Collect() {
  const Blade* blade = GetComponent<Blade>();
  Object* newest = blade ? (blade->NewPoint() ? blade->NewPoint() : blade->OldPoint()) : nullptr;
  if (!newest) {
    dragging_ = false;  // the tail of a finished drag keeps fading on its own
  } else {
    // A new drag never joins the last one's tail.
    if (!dragging_) marks_.clear();
    dragging_ = true;
    if (marks_.empty() || marks_.back().marker.Get() != newest)
      marks_.push_back({newest->GetHandle(), world().time.time});
  }
  const double now = world().time.time;
  std::erase_if(marks_, [&](const Mark& m) { return !m.marker || now - m.bornAt > trailSeconds; });
}

void BladeTrail::Feed() {
  points_.clear();
  for (const Mark& m : marks_) points_.push_back(m.marker->Position().xy());
  auto* ribbon = GetComponent<LineRibbon>();
  if (!ribbon) return;
  ribbon->points = points_;
  ribbon->widths.clear();
  ribbon->colors.clear();
  const double now = world().time.time;
  for (const Mark& m : marks_) {
    // 1 at the finger, 0 where a marker leaves the swoosh.
    const float fresh = trailSeconds > 0
        ? Clamp01(1.0f - static_cast<float>(now - m.bornAt) / trailSeconds) : 1.0f;
    ribbon->widths.push_back(Lerp(tailWidth, headWidth, fresh));
    Color c = color;
    c.a *= fresh;
    ribbon->colors.push_back(c);
  }
}

}  // namespace hm
