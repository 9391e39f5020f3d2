#pragma once

namespace hm {
class World;
}

namespace hm::content {

/// The cutting-board templates "Board_1", "Board_2", "Board_3" (in shop order, as the HUD finds
/// them by name), the cave stake "PickCave" and the coin board's notice "BoardBonus"; once per
/// world, after the sprites are drawn.
void BuildBoardTemplates(World& world);
/// The state account's "board" section: the selected board, the coin board's payments, live
/// and dropped stakes.
void AddBoardSection();

}  // namespace hm::content
