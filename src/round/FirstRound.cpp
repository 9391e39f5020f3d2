#include "round/FirstRound.h"

#include "platform/core/StartValues.h"
#include "platform/core/World.h"
#include "platform/ui/NoticeLane.h"
#include "progression/Game.h"
#include "round/ScriptManager.h"
#include "texts/Language.h"

namespace hm {

bool FirstRound::running = false;

namespace {

const bool registered = ResetToStartValues(FirstRound::running);

constexpr int kRotationSteps = 18;  ///< launches turn by 20 degrees times a draw in 0..17, as the spawners'
constexpr float kRotationStep = 20.0f;
constexpr int kPositionChild = 2;   ///< the part that stands for the stickman's position

}  // namespace

void FirstRound::Start() {
  HideHint();
  // Decided once, when the game starts: the first cut makes the career no longer fresh.
  running = shown = Game::FreshCareer();
  if (running) StartRoutine(Lesson());
}

void FirstRound::Update() {
  if (!running) return;
  if (launched == 0 && world().input.GetMouseButtonDown(0)) {
    skipped = true;
    End();
    return;
  }
  seconds += world().time.deltaTime;
}

void FirstRound::OnDestroy() {
  // Leaving the game mid-lesson: the next scene's spawners must not wait for it.
  if (shown) running = false;
}

Routine FirstRound::Lesson() {
  co_await WaitSeconds(kFirstLaunch);
  while (running) {
    Object* root = Launch();
    if (!root) break;  // nothing to launch: the round starts at once
    const Handle<Object> man = root->GetHandle();
    auto* controller = root->GetComponent<ScriptManager>();
    const Handle<ScriptManager> sm = controller ? controller->HandleOf<ScriptManager>() : Handle<ScriptManager>();
    for (;;) {
      if (sm.Get() && sm->sliced) {
        ++cuts;
        break;
      }
      if (Gone(man)) break;
      co_await NextFrame();
    }
    HideHint();
    if (!running || cuts >= kLessonCuts || seconds >= kLessonSeconds) break;
    co_await WaitSeconds(kNextLaunch);
  }
  End();
}

Object* FirstRound::Launch() {
  if (launchPoints.empty()) return nullptr;
  World& w = world();
  // No hint before the first cut: "Swipe to slice!" says what to do until then.
  const int hintIndex = cuts > 0 && !hints.empty() ? (cuts - 1) % static_cast<int>(hints.size()) : -1;
  const bool ghost = hintIndex >= 0 && hintIndex == ghostHint && stickmanGhost.Get();
  const Object* t = ghost ? stickmanGhost.Get() : stickman.Get();
  // From the middle outwards, so the first ones fly where the eye already is.
  const size_t n = launchPoints.size();
  const size_t step = static_cast<size_t>(launched) % n;
  const size_t index = (n / 2 + (step % 2 == 0 ? step / 2 : n - (step + 1) / 2)) % n;
  const Object* from = launchPoints[index].Get();
  if (!t || !from) return nullptr;
  const float degrees = kRotationStep * static_cast<float>(w.random.Range(0, kRotationSteps));
  Object* man = w.Instantiate(*t, from->Position(), degrees);
  ++launched;
  if (hintIndex >= 0) ShowHint(hints[static_cast<size_t>(hintIndex)]);
  return man;
}

bool FirstRound::Gone(const Handle<Object>& man) const {
  const Object* root = man.Get();
  if (!root) return true;
  const Object* body = root->GetChild(kPositionChild);
  return (body ? body->Position() : root->Position()).y < goneBelow;
}

void FirstRound::ShowHint(const std::string& english) {
  Text* label = hint.Get();
  if (!label) return;
  label->text = Language::Translate(english);
  shownHint = english;
  if (NoticeLane* lanes = NoticeLane::Find(world())) lanes->Take(label->object(), kHintLane);
  label->object().SetActive(true);
}

void FirstRound::HideHint() {
  shownHint.clear();
  if (Text* label = hint.Get()) label->object().SetActive(false);
}

void FirstRound::End() {
  HideHint();
  running = false;
}

}  // namespace hm
