#include "content/PlayHud.h"

#include "platform/core/World.h"

namespace hm::content {

void BuildPlayHud(World& world) { (void)world; }

}  // namespace hm::content
