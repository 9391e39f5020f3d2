#pragma once

namespace hm {
class World;
}

namespace hm::content {

inline constexpr int kMenuSceneIndex = 0;
inline constexpr int kPlaySceneIndex = 1;
inline constexpr const char* kPlaySceneName = "Mode 1";

/// Builds the templates the play scene instances (stickmen, blades, effects); once per world.
void BuildPlayTemplates(World& world);
/// The play scene: camera, board, target points, spawners, the lose zone and the blade.
void BuildPlayScene(World& world);
/// The blade to place, picked by Game::usedBlade, with trial values beyond the shop.
int SelectedBladeForTrials();
void SetBladeForTrials(int blade);

}  // namespace hm::content
