/*
 * Declares the play-effects builder, forward-declaring World because a reference needs no
 * definition.
 */
#pragma once

namespace hm {
class World;
}

namespace hm::content {

void BuildPlayEffects(World& world);

}  // namespace hm::content
