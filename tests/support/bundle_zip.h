#pragma once
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFile.h"

namespace hm::test {

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// A PNG of that size, as bytes.
inline std::string PngBytes(int width, int height, Color fill = Color{1, 0, 0, 1}) {
  auto path = std::filesystem::temp_directory_path() /
              ("hm_png_" + std::to_string(::getpid()) + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png");
  SavePng(Image(width, height, fill), path.string());
  std::string bytes = ReadBytes(path);
  std::filesystem::remove(path);
  return bytes;
}

/// A zip archive holding the entries in the order given, as bytes.
inline std::string ZipBytes(const std::vector<std::pair<std::string, std::string>>& entries) {
  auto path = std::filesystem::temp_directory_path() / ("hm_zip_" + std::to_string(::getpid()) + ".zip");
  std::filesystem::remove(path);
  int err = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  for (const auto& [name, data] : entries) {
    zip_source_t* source = zip_source_buffer(zip, data.data(), data.size(), 0);
    zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE);
  }
  zip_close(zip);  // reads the buffers, which outlive it
  std::string bytes = ReadBytes(path);
  std::filesystem::remove(path);
  return bytes;
}

/// Frames of distinct colours named frame_00.png, frame_01.png, ...
inline std::string FramesZip(int count, int side = 8) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%02d.png", i);
    entries.emplace_back(name, PngBytes(side, side, Color{i / 32.0f, 0.5f, 0.5f, 1}));
  }
  return ZipBytes(entries);
}

}  // namespace hm::test
