#include "screens/SwipeHint.h"

#include "missions/Missions.h"
#include "platform/core/Object.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Application.h"
#include "platform/ui/Text.h"
#include "progression/Game.h"

namespace hm {

bool SwipeHint::FreshCareer() {
  // The counters in memory may not be loaded yet when a game starts from the command line;
  // a finished game always leaves "exp" in the store.
  return Missions::countAllAnnihilation == 0 && Game::exp == 0 && !Prefs().HasKey("exp");
}

void SwipeHint::Start() {
  if (!FreshCareer()) {
    Hide();
    return;
  }
  cutsAtStart = Missions::countAnnihilation;
  if (Text* label = GetComponent<Text>())
    label->text = Application::systemLanguage() == SystemLanguage::Russian ? kRussian : kEnglish;
}

void SwipeHint::Update() {
  if (Missions::countAnnihilation != cutsAtStart) Hide();
}

void SwipeHint::Hide() {
  object().SetActive(false);
}

}  // namespace hm
