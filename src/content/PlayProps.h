#pragma once

namespace hm {
class World;
class Object;
}  // namespace hm

namespace hm::content {

/// The play scene's power-ups and props, each placed for the play field:
/// the seven wave spawners, launching `stickman`.
void BuildWaveSpawners(World& world, Object& stickman);
/// The ghost detector: a trigger strip over the top of the view, where the
/// pieces of cut ghosts float through.
void BuildGhostDetector(World& world);
/// The side walls and the circular saw that switches them off, parked out of
/// sight; the HUD of the scene (built before) gets the saw for its button.
void BuildCircularSaw(World& world);

}  // namespace hm::content
