#pragma once
#include "progression/SceneNames.h"

namespace hm {
class World;
}

namespace hm::content {

/// The stickman template the menu's backdrop launches.
inline constexpr const char* kMenuStickmanName = "StickmanMenu";

/// Builds the templates the play scene instances (stickmen, blades, effects); once per world.
void BuildPlayTemplates(World& world);
/// The play scene: camera, board, target points, spawners, the lose zone and the blade.
void BuildPlayScene(World& world);
/// The blades the play scene builds, by index: the shop's four, then the two no shop sells.
inline constexpr int kBladeCount = 6;
/// Overrides Game::usedBlade for the blade the play scene places: 0 to 3 as in the shop,
/// 4 and 5 for the two blades no shop sells; -1 goes back to Game::usedBlade.
void SetBladeForTrials(World& world, int blade);

}  // namespace hm::content
