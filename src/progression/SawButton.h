#pragma once

namespace hm {

/// The saw button's career: the stored flag that keeps the HUD's saw button hidden until the
/// first blue wave of the career (the menu names it Menu::hideSaw), and the stock it spends,
/// stored at each change.
class SawButton {
 public:
  /// While true the HUD hides its saw button; cleared at the first blue wave.
  static bool hideSaw;
  /// True once the next saw for a video asked for from the menu is earned: at most one such
  /// saw per game played, whatever the ad service would show. A fresh career starts with one
  /// earned; a finished game earns it again. Stored with the career.
  static bool videoSawEarned;

  /// One more saw in the stock (Game::StepSaw), stored at once.
  static void AddSaw();
  /// One saw less, stored at once.
  static void SubSaw();
};

}  // namespace hm
