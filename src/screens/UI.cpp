#include "screens/UI.h"

#include "platform/core/World.h"

namespace hm {

Handle<Object> UI::txtWarningWave;

namespace {
const bool registered = [] {
  World::AddStaticReset([] { UI::txtWarningWave.Reset(); });
  return true;
}();
}  // namespace

}  // namespace hm
