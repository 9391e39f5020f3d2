#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/ClipPlayer.h"

namespace hm {

/// Plays the states of an AnimatorController on its object, starting with the default state.
/// Advances in Update with the scaled frame time, or the real one when `unscaledTime`.
class Animator final : public ComponentOf<Animator> {
 public:
  bool unscaledTime = false;

  /// Assigns the controller and, while active, starts its default state. Null stops.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* Controller() const { return controller_.get(); }
  /// Plays the state from its start; false (logged, nothing changed) for an unknown state.
  bool Play(const std::string& stateName);
  /// Moves to the state the trigger leads to; false (logged) when no transition has it.
  bool SetTrigger(const std::string& trigger);
  /// Name of the current state; empty without a controller.
  const std::string& CurrentState() const { return state_; }
  bool IsPlaying() const { return player_.IsPlaying(); }

  void OnEnable() override;
  void Update() override;

 private:
  void Enter(const AnimatorState& state);

  std::shared_ptr<const AnimatorController> controller_;
  ClipPlayer player_;
  std::string state_;
};

}  // namespace hm
