/*
 * Converts to a temporary RGBA surface, copies that into a packed image and moves it into `out`
 * last, so a failure leaves `out` as it was.
 */
#include "platform/gfx/SurfaceImage.h"
#include "platform/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace hm {

bool ImageFromSurface(SDL_Surface* surface, Image& out) {
  if (!surface) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) {
    Warn("gfx: SDL_ConvertSurfaceFormat failed: %s", SDL_GetError());
    return false;
  }
  Image image(rgba->w, rgba->h);
  if (!image.Empty()) {
    const auto* src = static_cast<const Uint8*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
      // Copied row by row because the surface's pitch may be wider than its w * 4 bytes of pixels.
      std::copy_n(src + static_cast<size_t>(y) * rgba->pitch, rgba->w * 4,
                  image.Data() + static_cast<size_t>(y) * rgba->w * 4);
    }
  }
  SDL_FreeSurface(rgba);
  if (image.Empty()) return false;
  out = std::move(image);
  return true;
}

}  // namespace hm
