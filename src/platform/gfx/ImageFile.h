#pragma once

#include <cstddef>
#include <string>

#include "platform/gfx/Image.h"

namespace hm {

/// Picture files, read and written on the CPU: none of this needs a renderer or a window.

/// Writes a picture as PNG; false with the reason (the system's words for a missing folder, a
/// folder in the way or a full disk) in `error`. An empty picture writes nothing.
bool SavePng(const Image& image, const std::string& path, std::string& error);
/// The same, logging the reason.
bool SavePng(const Image& image, const std::string& path);
/// Reads any format SDL_image knows (PNG at least) into `out` (replaced only on success).
bool LoadImage(const std::string& path, Image& out);
/// The same from bytes in memory, e.g. a file taken out of a downloaded archive.
bool LoadImage(const void* data, std::size_t size, Image& out);

}  // namespace hm
