/*
 * Steps through a controller's states by name. Play and SetTrigger end in Enter, which records the
 * state's name and starts its clip. Update advances that clip and, when a Once clip ends, looks
 * the state up again to find what follows.
 */
#include "platform/render/Animator.h"

#include <cstdio>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/core/Log.h"

namespace hm {

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // With a null controller, or while inactive, no state is entered below, so the old name must not
  // linger.
  state_.clear();
  player_.Stop();
  if (controller_ && IsActiveAndEnabled())
    if (const AnimatorState* s = controller_->DefaultState()) Enter(*s);
}

bool Animator::Play(const std::string& stateName) {
  const AnimatorState* s = controller_ ? controller_->FindState(stateName) : nullptr;
  if (!s) {
    Warn("render: animator on \"%s\" has no state \"%s\"", object().name.c_str(),
         stateName.c_str());
    return false;
  }
  Enter(*s);
  return true;
}

bool Animator::SetTrigger(const std::string& trigger) {
  // The first transition with this trigger wins; if its state is unknown, Play logs that and
  // returns false.
  if (controller_)
    for (const AnimatorTransition& t : controller_->transitions)
      if (t.trigger == trigger) return Play(t.state);
  Warn("render: animator on \"%s\" has no trigger \"%s\"", object().name.c_str(),
       trigger.c_str());
  return false;
}

void Animator::Enter(const AnimatorState& state) {
  state_ = state.name;
  player_.Play(state.clip, object());
}

void Animator::OnEnable() {
  if (controller_)
    if (const AnimatorState* s = controller_->DefaultState()) Enter(*s);
}

void Animator::Update() {
  const Time& t = world().time;
  if (!player_.Advance(unscaledTime ? t.unscaledDeltaTime : t.deltaTime, object())) return;
  const AnimatorState* current = controller_ ? controller_->FindState(state_) : nullptr;
  // A state that names itself as `next` starts over.
  if (current && !current->next.empty()) Play(current->next);
}

}  // namespace hm
