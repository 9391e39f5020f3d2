#pragma once

#include "platform/gfx/Image.h"

struct SDL_Surface;

namespace hm {

/// Copies an SDL surface of any pixel format into `out` (replaced). Logs and returns false if
/// SDL cannot convert it.
bool ImageFromSurface(SDL_Surface* surface, Image& out);

}  // namespace hm
