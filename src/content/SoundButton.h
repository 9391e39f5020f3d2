#pragma once
#include <string>

#include "platform/ui/WidgetDef.h"

namespace hm {
class Object;
class World;
}  // namespace hm

namespace hm::content {

/// The sound toggle of the menu and of the pause panel: a note on a button face, with a red
/// bar across it while sound is off.
Object* BuildSoundButton(World& world, Object* parent, const std::string& name, const WidgetDef& place);

}  // namespace hm::content
