#pragma once

namespace hm {
class World;
}

namespace hm::content {

/// Registers a bare "Blades" and "Boards" scene, each with a way back to the menu, for as
/// long as the shops themselves are not built; a registered shop is left alone.
void RegisterShopPlaceholders(World& world);

}  // namespace hm::content
