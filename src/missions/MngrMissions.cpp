#include "missions/MngrMissions.h"

#include <algorithm>

#include "platform/core/StartValues.h"
#include "platform/core/World.h"
#include "progression/Game.h"
#include "progression/Saves.h"

namespace hm {

std::vector<Handle<Object>> MngrMissions::_missions;
Handle<MngrMissions> MngrMissions::instance;
bool MngrMissions::oneStart = false;

struct MngrMissionsStatics {
  static bool Register() {
    return ResetToStartValues(MngrMissions::_missions, MngrMissions::instance, MngrMissions::oneStart);
  }
};

namespace {

const bool registered = MngrMissionsStatics::Register();

}  // namespace

void MngrMissions::Awake() {
  if (!_missions.empty()) {
    missions = _missions;
  } else if (!oneStart) {
    _missions = missions;
    Saves::LoadCompleteMissions();
    // The career keeps only how many missions were completed: the list goes on after that many.
    size_t done = static_cast<size_t>(std::max<int32_t>(Game::countCompleteMissions, 0));
    _missions.erase(_missions.begin(), _missions.begin() + static_cast<long>(std::min(done, _missions.size())));
    oneStart = true;
  }
  instance = HandleOf<MngrMissions>();
}

void MngrMissions::OnEnable() { StartRoutine(TopUp()); }

Routine MngrMissions::TopUp() {
  co_await NextFrame();
  int n = std::min(kGridSize - object().ChildCount(), static_cast<int>(_missions.size()));
  for (int i = 0; i < n; ++i) {
    Handle<Object> front = _missions.front();
    _missions.erase(_missions.begin());
    if (Object* t = front.Get()) world().Instantiate(*t, &object());
    co_await NextFrame();
  }
}

}  // namespace hm
