/*
 * Builds and searches an animator's tables: the Add methods append and return the controller so
 * that calls chain, and the lookups scan the states in order.
 */
#include "platform/render/AnimatorController.h"

namespace hm {

AnimatorController& AnimatorController::AddState(std::string stateName,
                                                 std::shared_ptr<const AnimationClip> clip,
                                                 std::string next) {
  states.push_back({std::move(stateName), std::move(clip), std::move(next)});
  return *this;
}

AnimatorController& AnimatorController::AddTransition(std::string trigger, std::string state) {
  transitions.push_back({std::move(trigger), std::move(state)});
  return *this;
}

// With duplicate names the first one added wins. The pointer refers into states, so a later
// AddState may invalidate it.
const AnimatorState* AnimatorController::FindState(const std::string& stateName) const {
  for (const AnimatorState& s : states)
    if (s.name == stateName) return &s;
  return nullptr;
}

const AnimatorState* AnimatorController::DefaultState() const {
  if (states.empty()) return nullptr;
  // A defaultState that matches no state also falls back to the first one.
  const AnimatorState* s = defaultState.empty() ? nullptr : FindState(defaultState);
  return s ? s : &states.front();
}

}  // namespace hm
