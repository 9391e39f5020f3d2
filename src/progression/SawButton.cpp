/*
 * Defines the flag, initially true, and hands it to ResetToStartValues during static
 * initialisation.
 */
#include "progression/SawButton.h"

#include "platform/core/StartValues.h"

namespace hm {

bool SawButton::hideSaw = true;

namespace {

const bool registered = ResetToStartValues(SawButton::hideSaw);

}  // namespace

}  // namespace hm
