#pragma once
#include "platform/gfx/Image.h"

namespace hm::pictures {

/// The game's icon, drawn at build time for the desktop's menus and the web app: a stickman cut
/// in two by a blade's streak on a dark violet tile. `size` is the side in pixels. A full-bleed
/// icon fills the square edge to edge with the tile, for launchers that cut their own shape out
/// of it (the web's maskable icons); otherwise the tile has rounded corners on a clear square.
Image GameIcon(int size, bool fullBleed = false);

}  // namespace hm::pictures
