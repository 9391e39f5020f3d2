#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/AnimationClip.h"

namespace hm {

/// One state of an animator: a clip, and optionally the state that follows when a Once clip ends.
struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  std::string next;  ///< empty: stay on the clip's last frame
};

/// A trigger that moves the animator to `state` from whatever state it is in.
struct AnimatorTransition {
  std::string trigger;
  std::string state;
};

/// Named states with their clips, shared by every Animator it is assigned to.
class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  ///< empty: the first state

  AnimatorController& AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip,
                               std::string next = "");
  AnimatorController& AddTransition(std::string trigger, std::string state);
  /// The state of that name, or null.
  const AnimatorState* FindState(const std::string& stateName) const;
  /// The default state, or null when there are no states.
  const AnimatorState* DefaultState() const;
};

}  // namespace hm
