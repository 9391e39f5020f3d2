#pragma once

namespace hm {

/// The player's sound on/off choice, stored under "sound" as "True" or "False" (absent: on).
/// It works through the mixer's master volume, so every sound honours it.
class SoundSetting {
 public:
  /// Reads the stored choice and applies it.
  static void Load();
  /// Applies and stores the choice.
  static void Set(bool on);
  static bool On() { return on; }
  /// Sound on, as at the start of a process.
  static void Reset() { on = true; }

 private:
  static void Apply();
  static bool on;
};

}  // namespace hm
