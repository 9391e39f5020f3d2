#pragma once

namespace hm {
class World;
}

namespace hm::content {

/// The menu's backdrop spawners under the bottom edge, launching stickmen behind the menu.
void AddMenuBackdrop(World& world);
/// The main camera and the cutting board behind the menu and the shops, dimmed so their panels
/// stand out.
void AddDimmedBoard(World& world);

}  // namespace hm::content
