#include "effects/Scream.h"

#include "platform/core/World.h"

namespace hm {

std::vector<Handle<Scream>> Scream::screams;

namespace {
const bool registered = [] {
  World::AddStaticReset([] { Scream::screams.clear(); });
  return true;
}();
}  // namespace

}  // namespace hm
