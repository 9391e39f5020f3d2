#pragma once

namespace hm {
class World;
class Object;
}  // namespace hm

namespace hm::content {

/// The HUD's ghost panel under the score line, its glow and the rise warning,
/// on the HUD canvas `root`; the rain stickmen spread inside the side walls.
void BuildGhostPanel(World& world, Object& root);

}  // namespace hm::content
