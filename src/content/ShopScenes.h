#pragma once
#include "progression/SceneNames.h"

namespace hm {
class World;
}

namespace hm::content {


/// The blade shop: the list panel with one item per shop blade, the coin and level labels,
/// and the buttons back to the menu and straight into the game.
void BuildBladesScene(World& world);
/// The board shop, laid out as the blade shop.
void BuildBoardsScene(World& world);
/// The state account's "shop" section: the open shop's coins, level, items and banner (null
/// outside the shops).
void AddShopSection();

}  // namespace hm::content
