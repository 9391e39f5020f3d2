#include "missions/Missions.h"

#include "missions/MngrMissions.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/Game.h"
#include "progression/SaveMoment.h"
#include "progression/Saves.h"
#include "screens/UI.h"

namespace hm {

int32_t Missions::countAnnihilation = 0;
int32_t Missions::countAllAnnihilation = 0;
int32_t Missions::countSaveLive = 0;
int32_t Missions::countSaveLifeGhost = 0;
int32_t Missions::countSliceHead = 0;
int32_t Missions::countSliceHeadOfBlade_1 = 0;
int32_t Missions::countSliceHeadOfBlade_3 = 0;
int32_t Missions::countSliceArm = 0;
int32_t Missions::countBlueSlice = 0;
int32_t Missions::countOutlastWave = 0;
int32_t Missions::countMode_1 = 0;
int32_t Missions::countSawUse = 0;

const std::array<Missions::Counter, 12>& Missions::Counters() {
  static const std::array<Counter, 12> counters{{
      {"countAnnihilation", &countAnnihilation},
      {"countAllAnnihilation", &countAllAnnihilation},
      {"countSaveLive", &countSaveLive},
      {"countSaveLifeGhost", &countSaveLifeGhost},
      {"countSliceHead", &countSliceHead},
      {"countSliceHeadOfBlade_1", &countSliceHeadOfBlade_1},
      {"countSliceHeadOfBlade_3", &countSliceHeadOfBlade_3},
      {"countSliceArm", &countSliceArm},
      {"countBlueSlice", &countBlueSlice},
      {"countOutlastWave", &countOutlastWave},
      {"countMode_1", &countMode_1},
      {"countSawUse", &countSawUse},
  }};
  return counters;
}

namespace {

constexpr int kMenuSceneIndex = 0;
constexpr const char* kPlaySceneName = "Mode 1";

// Defined here, beside the counters, so that any use of them links this in.
const bool registered = [] {
  World::AddStaticReset([] {
    for (const auto& counter : Missions::Counters()) *counter.value = 0;
  });
  return true;
}();

void SetLabel(Object& card, int child, const std::string& text) {
  Object* holder = card.GetChild(child);
  Object* labelObject = holder ? holder->GetChild(0) : nullptr;
  if (Text* label = labelObject ? labelObject->GetComponent<Text>() : nullptr) label->text = text;
}

}  // namespace

void Missions::Start() {
  SetLabel(object(), 0, std::to_string(reward));
  SetLabel(object(), 1, description);
}

void Missions::OnSceneLoaded(int sceneIndex) {
  if (sceneIndex == kMenuSceneIndex) StartRoutine(ReAttach());
}

Routine Missions::ReAttach() {
  co_await NextFrame();
  MngrMissions* grid = MngrMissions::instance.Get();
  if (!grid) co_return;  // a menu without a grid: the card keeps travelling
  object().surviveLoads = false;
  object().SetParent(&grid->object(), false);
}

void Missions::DontDestr() {
  if (object().Parent()) return;  // only a root object can outlive its scene
  object().surviveLoads = true;
}

void Missions::SetDeltaSize() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
  rt->sizeDelta = sizeDelta;
  Canvas* canvas = rt->GetCanvas();
  if (!canvas) return;
  // Positions are canvas units; the move is asked in screen pixels.
  Rect now = rt->WorldRect();
  Vec2 centre{now.x + now.width / 2, now.y + now.height / 2};
  Vec2 target{position.x, position.y};
  rt->MoveByPixels((target - centre) * canvas->ScaleFactor());
}

void Missions::TestCompletion(bool condition) {
  if (helper || !condition || world().ActiveSceneName() != kPlaySceneName) return;
  UI* hud = UI::inst.Get();
  if (!hud) return;  // nowhere to show it yet; judged again next step
  object().surviveLoads = false;
  object().SetParent(&hud->object(), false);
  helper = true;
  // A reward runs its writes (completed missions, coins, the kind's own counter) before its
  // first wait: one save moment, so a crash never pays the coins without the mission.
  SaveMoment moment;
  StartRoutine(TakeReward());
}

Routine Missions::TakeReward() { return DefaultReward(); }

void Missions::PlaceAndPay() {
  SetDeltaSize();
  Game::AddCoins(reward);
}

Routine Missions::ShowThenVanish() {
  co_await WaitSeconds(kShowOnHud);
  world().Destroy(&object());
}

Routine Missions::DefaultReward() {
  PlaceAndPay();
  ++Game::countCompleteMissions;
  Saves::SaveCompleteMissions();
  Saves::SaveCoins();
  co_await ShowThenVanish();
}

}  // namespace hm
