#pragma once
#include "platform/gfx/Image.h"

namespace hm::pictures {

/// The game's icon, drawn at build time for the desktop menu and the web app: a blade's
/// slash through a stickman on a dark rounded tile. A maskable icon fills the whole square
/// and keeps the picture inside the middle circle that every launcher's mask leaves visible.
Image AppIcon(int size, bool maskable);

}  // namespace hm::pictures
