#pragma once

namespace hm {
class World;
}

namespace hm::content {

/// The menu's backdrop spawners under the bottom edge, launching stickmen behind the menu.
void AddMenuBackdrop(World& world);

}  // namespace hm::content
