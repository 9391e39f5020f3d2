#include "content/AdsContent.h"

#include "platform/core/World.h"

namespace hm::content {

void BuildAdvertising(World& world) { (void)world; }

}  // namespace hm::content
