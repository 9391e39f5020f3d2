/*
 * Start destroys the component even when its object has no Text to translate.
 */
#include "texts/LngManager.h"

#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "texts/Language.h"

namespace hm {

void LngManager::Start() {
  if (Text* label = GetComponent<Text>()) Language::SetLanguage(*label);
  world().Destroy(this);
}

}  // namespace hm
