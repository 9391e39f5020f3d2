#include "content/PlaySounds.h"

#include "platform/core/World.h"

namespace hm::content {

void BuildPlaySounds(World& world) { (void)world; }

}  // namespace hm::content
