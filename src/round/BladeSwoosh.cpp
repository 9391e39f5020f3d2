#include "round/BladeSwoosh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/render/LineRibbon.h"
#include "round/Blade.h"

namespace hm {

void BladeSwoosh::Update() {
  Collect();
  Feed();
}

void BladeSwoosh::Collect() {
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
  std::erase_if(marks_, [&](const Mark& m) { return !m.marker || now - m.bornAt > swooshSeconds; });
}

void BladeSwoosh::Feed() {
  points_.clear();
  for (const Mark& m : marks_) points_.push_back(m.marker->Position().xy());
  auto* ribbon = GetComponent<LineRibbon>();
  if (!ribbon) return;
  ribbon->points = points_;
  ribbon->widths.clear();
  ribbon->colors.clear();
  const double now = world().time.time;
  const size_t n = marks_.size();
  for (size_t i = 0; i < n; ++i) {
    const Mark& m = marks_[i];
    // 1 at the finger, 0 where a marker leaves the swoosh.
    const float fresh = swooshSeconds > 0
        ? Clamp01(1.0f - static_cast<float>(now - m.bornAt) / swooshSeconds) : 1.0f;
    // A blade's swoosh is a sliver: thickest at the finger, a point at the far end,
    // however fast the finger moved.
    const float along = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 1.0f;
    ribbon->widths.push_back(Lerp(tailWidth, headWidth, along * std::sqrt(fresh)));
    Color c = color;
    c.a *= fresh * (0.35f + 0.65f * along);
    ribbon->colors.push_back(c);
  }
}

}  // namespace hm
