#include "platform/gfx/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>

#include "platform/gfx/SurfaceImage.h"

namespace hm {

bool SavePng(const Image& image, const std::string& path) {
  if (image.Empty()) {
    std::fprintf(stderr, "gfx: SavePng: image is empty, %s not written\n", path.c_str());
    return false;
  }
  // SDL only reads the pixels here, so dropping const is safe.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(image.Data()), image.Width(), image.Height(), 32, image.Width() * 4,
      SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    std::fprintf(stderr, "gfx: SDL_CreateRGBSurfaceWithFormatFrom failed: %s\n", SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) std::fprintf(stderr, "gfx: IMG_SavePNG %s failed: %s\n", path.c_str(), IMG_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

bool LoadImage(const std::string& path, Image& out) {
  SDL_Surface* surface = IMG_Load(path.c_str());
  if (!surface) {
    std::fprintf(stderr, "gfx: IMG_Load %s failed: %s\n", path.c_str(), IMG_GetError());
    return false;
  }
  const bool ok = ImageFromSurface(surface, out);
  SDL_FreeSurface(surface);
  return ok;
}

bool LoadImage(const void* data, std::size_t size, Image& out) {
  if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
    std::fprintf(stderr, "gfx: LoadImage: %zu bytes is no picture\n", size);
    return false;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!stream) {
    std::fprintf(stderr, "gfx: SDL_RWFromConstMem failed: %s\n", SDL_GetError());
    return false;
  }
  SDL_Surface* surface = IMG_Load_RW(stream, 1);
  if (!surface) {
    std::fprintf(stderr, "gfx: IMG_Load_RW failed: %s\n", IMG_GetError());
    return false;
  }
  const bool ok = ImageFromSurface(surface, out);
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace hm
