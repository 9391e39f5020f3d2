#include "content/PlayEffects.h"

#include "platform/core/World.h"

namespace hm::content {

void BuildPlayEffects(World& world) { (void)world; }

}  // namespace hm::content
