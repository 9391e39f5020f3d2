#pragma once

namespace hm {

/// The stored flag that keeps the HUD's saw button hidden until the first blue wave of the
/// career; the menu names it Menu::hideSaw.
class SawButton {
 public:
  /// While true the HUD hides its saw button; cleared at the first blue wave.
  static bool hideSaw;
};

}  // namespace hm
