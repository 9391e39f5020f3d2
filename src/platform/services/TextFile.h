#pragma once
#include <cstddef>
#include <string>

namespace hm {

/// Reads the whole of a small input file the player or a tool hands the game
/// (a script, a configuration). Only regular files of at most maxBytes are
/// read: a device or a pipe can be endless, a folder has no text. On failure
/// fills error with one line naming the file as `what "path"` and returns
/// false; text is then unchanged.
bool ReadTextFile(const std::string& path, const char* what, size_t maxBytes, std::string& text,
                  std::string& error);

}  // namespace hm
