/*
 * Holds one sound flag for the whole process, and both Load and Set pass it to the mixer through
 * Apply, so that flag and volume change together.
 */
#include "screens/SoundSetting.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "progression/Saves.h"

namespace hm {

bool SoundSetting::on = true;

namespace {

constexpr const char* kKey = "sound";

const bool registered = [] {
  World::AddStaticReset(SoundSetting::Reset);  // on, as a fresh process starts
  return true;
}();

}  // namespace

void SoundSetting::Load() {
  // Without a stored key the flag keeps its present value, and Apply still runs to bring the mixer
  // in line with it.
  if (Prefs().HasKey(kKey)) Saves::ParseBool(Prefs().GetString(kKey), on);
  Apply();
}

void SoundSetting::Set(bool value) {
  on = value;
  Apply();
  Prefs().SetString(kKey, Saves::BoolText(on));
  Prefs().Save();
}

void SoundSetting::Apply() {
  if (Mixer* mixer = AudioSource::mixer) mixer->masterVolume = on ? 1.0f : 0.0f;
}

}  // namespace hm
