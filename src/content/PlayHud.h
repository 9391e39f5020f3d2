#pragma once

namespace hm {
class World;
}

namespace hm::content {

void BuildPlayHud(World& world);

}  // namespace hm::content
