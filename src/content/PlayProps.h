#pragma once

namespace hm {
class World;
class Object;
}  // namespace hm

namespace hm::content {

/// The play scene's power-ups and props, each placed for the play field:
/// the seven wave spawners, launching `stickman`.
void BuildWaveSpawners(World& world, Object& stickman);

}  // namespace hm::content
