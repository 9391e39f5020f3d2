/*
 * Keeps a strike mark in step with the shared sound flag by comparing the two every frame.
 */
#include "screens/SoundToggle.h"

#include "screens/SoundSetting.h"

namespace hm {

void SoundToggle::Start() { Refresh(); }

void SoundToggle::Update() { Refresh(); }

void SoundToggle::Toggle() {
  SoundSetting::Set(!SoundSetting::On());
  Refresh();
}

void SoundToggle::Refresh() {
  Object* bar = strike.Get();
  // Equal values mean the mark is wrong, as it must be active exactly when sound is off; otherwise
  // nothing is touched.
  if (bar && bar->ActiveSelf() == SoundSetting::On()) bar->SetActive(!SoundSetting::On());
}

}  // namespace hm
