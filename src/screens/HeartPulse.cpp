#include "screens/HeartPulse.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "round/HealthManager.h"
#include "screens/UI.h"

namespace hm {

void HeartPulse::Update() {
  const bool last = HealthManager::health == 1 && !UI::gameOver;
  if (!last) {
    if (beating) object().SetLocalScale(Vec2{1, 1});
    beating = false;
    phase = 0;
    return;
  }
  beating = true;
  phase += world().time.unscaledDeltaTime * beatsPerSecond;
  phase -= std::floor(phase);
  // A beat is a quick swell and a slower ease back, like a pulse.
  const float beat = std::pow(std::sin(phase * 3.14159265f), 2.0f);
  const float scale = 1 + swell * beat;
  object().SetLocalScale(Vec2{scale, scale});
}

}  // namespace hm
