/*
 * Declares the builder of the scream and slice sound sources.
 */
#pragma once

namespace hm {
class World;
}

namespace hm::content {

void BuildPlaySounds(World& world);

}  // namespace hm::content
