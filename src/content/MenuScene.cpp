#include "content/MenuScene.h"

#include "platform/core/World.h"

namespace hm::content {

void BuildMenuScene(World& world) { (void)world; }

}  // namespace hm::content
