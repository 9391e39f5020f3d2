#include "screens/WidgetShake.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

namespace hm {

void WidgetShake::Play() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  if (!Playing()) rest = rt->anchoredPosition;
  left = seconds;
}

void WidgetShake::Update() {
  if (!Playing()) return;
  left -= world().time.deltaTime;
  if (left <= 0) {
    Settle();
    return;
  }
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  const float done = 1 - left / seconds;
  const float offset = amplitude * (1 - done) * std::sin(done * swings * 2 * 3.14159265f);
  rt->anchoredPosition = rest + Vec2{offset, 0};
}

// A shake cut short by its panel closing must not leave the widget off its place.
void WidgetShake::OnDisable() {
  if (Playing()) Settle();
}

void WidgetShake::Settle() {
  left = 0;
  if (auto* rt = GetComponent<RectTransform>()) rt->anchoredPosition = rest;
}

}  // namespace hm
