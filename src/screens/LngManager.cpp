/*
 * Hands its label to Language::SetLanguage at start, then destroys itself, label or not.
 */
#include "screens/LngManager.h"

#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "screens/Language.h"

namespace hm {

void LngManager::Start() {
  if (Text* label = GetComponent<Text>()) Language::SetLanguage(*label);
  world().Destroy(this);
}

}  // namespace hm
