#pragma once

namespace hm {
class World;
class Object;
}  // namespace hm

namespace hm::content {

/// What cuts say back on the HUD canvas `root`: the pooled "+N" labels, the multi-cut callout
/// and its flash, shown unless the configuration turns them off; and their state-account section.
void BuildCutCallouts(World& world, Object& root);

}  // namespace hm::content
