/*
 * Declares the single entry point that fills a given World with the menu scene.
 */
#pragma once

namespace hm {
class World;
}

namespace hm::content {

void BuildMenuScene(World& world);

}  // namespace hm::content
