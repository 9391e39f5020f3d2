/*
 * Shows a translated swipe lesson on its own label: Start claims a notice lane and remembers the
 * cut counter, and Update hides the object when the two differ.
 */
#include "screens/SwipeHint.h"

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/NoticeLane.h"
#include "platform/ui/Text.h"
#include "progression/Game.h"
#include "progression/MissionCounters.h"
#include "texts/Language.h"

namespace hm {

void SwipeHint::Start() {
  if (!Game::FreshCareer()) {
    Hide();
    return;
  }
  if (NoticeLane* lanes = NoticeLane::Find(world())) lanes->Take(object(), kLane);
  cutsAtStart = MissionCounters::countAnnihilation;
  if (Text* label = GetComponent<Text>())
    label->text = Language::Pick(kEnglish, kRussian);
}

void SwipeHint::Update() {
  // Compares for change, not growth, so a counter set back to a lower value hides the hint as
  // well.
  if (MissionCounters::countAnnihilation != cutsAtStart) Hide();
}

void SwipeHint::Hide() {
  object().SetActive(false);
}

}  // namespace hm
