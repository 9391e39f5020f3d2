/*
 * Saves an Image as PNG and loads picture files through SDL_image. Saving has two stages:
 * EncodePng fills a string through a hand-made SDL_RWops, and only then does SavePng open the path
 * and pass the string to WriteAndClose, so a failed encoding does not touch the output file. Both
 * loaders decode to an SDL_Surface, pass it to ImageFromSurface and free it themselves.
 */
#include "platform/gfx/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/gfx/SurfaceImage.h"
#include "platform/core/Log.h"
#include "platform/services/OutputFile.h"

namespace hm {

namespace {

// SDL_image writes the PNG into memory through these, so that the file itself is written,
// flushed and closed here, where every failure (a full disk among them) is seen.
Sint64 MemorySize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size()); }
// Ignores the offset and origin: MemoryWrite appends, so the position is the string's end.
Sint64 MemorySeek(SDL_RWops* rw, Sint64, int) { return MemorySize(rw); }
size_t MemoryRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t MemoryWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
  return count;
}
// Frees the SDL_RWops alone; the string behind data1 belongs to EncodePng's caller.
int MemoryClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

bool EncodePng(const Image& image, std::string& bytes, std::string& error) {
  // SDL only reads the pixels here, so dropping const is safe.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(image.Data()), image.Width(), image.Height(), 32, image.Width() * 4,
      SDL_PIXELFORMAT_RGBA32);
  SDL_RWops* rw = surface ? SDL_AllocRW() : nullptr;
  if (!rw) {
    error = SDL_GetError();
    if (surface) SDL_FreeSurface(surface);
    return false;
  }
  rw->size = MemorySize;
  rw->seek = MemorySeek;
  rw->read = MemoryRead;
  rw->write = MemoryWrite;
  rw->close = MemoryClose;
  rw->hidden.unknown.data1 = &bytes;
  // The 1 has SDL_image close rw, through MemoryClose, on success and failure alike, so freeing it
  // here as well would be a double free.
  const bool ok = IMG_SavePNG_RW(surface, rw, 1) == 0;
  if (!ok) error = IMG_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace

bool SavePng(const Image& image, const std::string& path, std::string& error) {
  if (image.Empty()) {
    error = "the picture is empty";
    return false;
  }
  std::string bytes;
  if (!EncodePng(image, bytes, error)) return false;
  std::FILE* file = OpenOutput(path, error);
  return file && WriteAndClose(file, bytes, error);
}

bool SavePng(const Image& image, const std::string& path) {
  std::string error;
  if (SavePng(image, path, error)) return true;
  Warn("gfx: writing %s failed: %s", path.c_str(), error.c_str());
  return false;
}

bool LoadImage(const std::string& path, Image& out) {
  SDL_Surface* surface = IMG_Load(path.c_str());
  if (!surface) {
    Warn("gfx: IMG_Load %s failed: %s", path.c_str(), IMG_GetError());
    return false;
  }
  const bool ok = ImageFromSurface(surface, out);
  SDL_FreeSurface(surface);
  return ok;
}

bool LoadImage(const void* data, std::size_t size, Image& out) {
  // SDL_RWFromConstMem takes its size as an int, so a longer buffer is refused before the cast can
  // cut it.
  if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
    Warn("gfx: LoadImage: %zu bytes is no picture", size);
    return false;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!stream) {
    Warn("gfx: SDL_RWFromConstMem failed: %s", SDL_GetError());
    return false;
  }
  // The 1 closes the stream even when decoding fails, so neither path below does.
  SDL_Surface* surface = IMG_Load_RW(stream, 1);
  if (!surface) {
    Warn("gfx: IMG_Load_RW failed: %s", IMG_GetError());
    return false;
  }
  const bool ok = ImageFromSurface(surface, out);
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace hm
