#include "missions/Missions.h"

#include <algorithm>

#include "missions/MngrMissions.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/NoticeLane.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/Game.h"
#include "progression/MissionCounters.h"
#include "progression/SaveMoment.h"
#include "progression/Saves.h"
#include "progression/SceneNames.h"

namespace hm {

namespace {

constexpr int kProgressChild = 2;

void SetLabel(Object& card, int child, const std::string& text) {
  Object* holder = card.GetChild(child);
  Object* labelObject = holder ? holder->GetChild(0) : nullptr;
  if (Text* label = labelObject ? labelObject->GetComponent<Text>() : nullptr) label->text = text;
}

}  // namespace

void Missions::Awake() {
  if (std::optional<Gate> gate = OpensGate()) MissionCounters::Open(*gate, *this);
}

void Missions::Start() {
  SetLabel(object(), 0, std::to_string(reward));
  SetLabel(object(), 1, description);
  shownProgress = ProgressText();
  SetLabel(object(), kProgressChild, shownProgress);
}

void Missions::Update() {
  std::string now = ProgressText();
  if (now == shownProgress) return;
  shownProgress = std::move(now);
  SetLabel(object(), kProgressChild, shownProgress);
}

std::string Missions::ProgressText() const {
  const int32_t required = Requirement();
  const int32_t done = Progress();
  // A kind whose reward starts its count again would read "0/5" on the HUD while it pays.
  if (helper) {
    if (done < 0 || required <= 1) return kReachedMark;
    return std::to_string(required) + "/" + std::to_string(required) + " " + kReachedMark;
  }
  if (done < 0 || required <= 1) return "";
  return std::to_string(std::clamp(done, 0, required)) + "/" + std::to_string(required);
}

bool Missions::InPlay() const { return world().ActiveSceneName() == kPlaySceneName; }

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
  // The card keeps its place; bonuses shown meanwhile keep off it.
  if (NoticeLane* lanes = NoticeLane::Find(world())) lanes->Hold(object());
}

void Missions::TestCompletion(bool condition) {
  if (helper || !condition || world().ActiveSceneName() != kPlaySceneName) return;
  NoticeLane* lanes = NoticeLane::Find(world());
  if (!lanes) return;  // no HUD to show it on yet; judged again next step
  object().surviveLoads = false;
  lanes->Place(object());
  helper = true;
  // A reward runs its writes (completed missions, coins, the kind's own counter) before its
  // first wait: one save moment, so a crash never pays the coins without the mission.
  SaveMoment moment;
  StartRoutine(TakeReward());
}

Routine Missions::TakeReward() { return Reward(); }

Routine Missions::Reward(int32_t* counter, bool resetAfter) {
  SetDeltaSize();
  Game::AddCoins(reward);
  CountUp(Game::countCompleteMissions);
  Game::MarkMissionDone(listIndex);
  Saves::SaveMissionReward(counter ? MissionCounters::NameOf(counter) : nullptr, counter);
  if (counter && resetAfter) *counter = 0;
  co_await WaitSeconds(kShowOnHud);
  world().Destroy(&object());
}

Routine Missions::ResetAndReward(int32_t& counter) {
  counter = 0;
  return Reward(&counter);
}

Routine Missions::StoreThenReset(int32_t& counter) { return Reward(&counter, true); }

}  // namespace hm
