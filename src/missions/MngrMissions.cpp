#include "missions/MngrMissions.h"

#include <algorithm>

#include "missions/Missions.h"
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
    SetUpQueue();
    oneStart = true;
  }
  instance = HandleOf<MngrMissions>();
}

void MngrMissions::SetUpQueue() {
  Saves::LoadCompleteMissions();
  if (!Saves::LoadMissionsDone()) {
    // A career stored before the missions were remembered one by one kept only how many were
    // completed: read as the list's first that many.
    const auto count = static_cast<int32_t>(std::min<size_t>(
        static_cast<size_t>(std::max<int32_t>(Game::countCompleteMissions, 0)), missions.size()));
    Game::MarkFirstMissionsDone(count);
  }
  // A completed mission is never offered again and one not yet completed is never dropped,
  // wherever it stands in the list.
  _missions.clear();
  for (size_t i = 0; i < missions.size(); ++i) {
    const auto index = static_cast<int32_t>(i);
    if (Object* t = missions[i].Get())
      if (auto* mission = t->GetComponent<Missions>()) mission->listIndex = index;
    if (!Game::MissionDone(index)) _missions.push_back(missions[i]);
  }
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
