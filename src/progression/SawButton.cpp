/*
 * Each stock change runs through Game::StepSaw, which takes true for one more and false for one
 * less, and is saved right after the step.
 */
#include "progression/SawButton.h"

#include "platform/core/StartValues.h"
#include "progression/Game.h"
#include "progression/Saves.h"

namespace hm {

bool SawButton::hideSaw = true;
bool SawButton::videoSawEarned = true;

namespace {

const bool registered = ResetToStartValues(SawButton::hideSaw, SawButton::videoSawEarned);

}  // namespace

void SawButton::AddSaw() {
  Game::StepSaw(true);
  Saves::SaveSaw();
}

void SawButton::SubSaw() {
  Game::StepSaw(false);
  Saves::SaveSaw();
}

}  // namespace hm
