/*
 * Declares the call that sets up advertising in a world.
 */
#pragma once

namespace hm {
class World;
}

namespace hm::content {

void BuildAdvertising(World& world);

}  // namespace hm::content
