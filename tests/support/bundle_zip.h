#pragma once
#include <zip.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>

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

/// The picture as PNG bytes.
inline std::string PngBytes(const Image& image) {
  auto path = std::filesystem::temp_directory_path() /
              ("hm_png_" + std::to_string(::getpid()) + "_" + std::to_string(image.Width()) + "x" +
               std::to_string(image.Height()) + ".png");
  SavePng(image, path.string());
  std::string bytes = ReadBytes(path);
  std::filesystem::remove(path);
  return bytes;
}

/// A PNG of that size, as bytes.
inline std::string PngBytes(int width, int height, Color fill = Color{1, 0, 0, 1}) {
  return PngBytes(Image(width, height, fill));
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

/// An archive of `count` entries that each unpack to `bytes` zeros, written by hand so that a
/// hostile bundle of gigabytes unpacked takes no time to make: the compressed zeros are the
/// same for every entry.
inline std::string ZerosZip(int count, std::size_t bytes) {
  const std::string zeros(bytes, '\0');
  z_stream z{};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  std::string packed(deflateBound(&z, static_cast<uLong>(bytes)), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
  z.avail_in = static_cast<uInt>(bytes);
  z.next_out = reinterpret_cast<Bytef*>(packed.data());
  z.avail_out = static_cast<uInt>(packed.size());
  deflate(&z, Z_FINISH);
  packed.resize(z.total_out);
  deflateEnd(&z);
  const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(bytes)));

  auto put = [](std::string& out, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
  };
  std::string archive, directory;
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "zeros_%03d.png", i);
    const auto nameLength = static_cast<std::uint32_t>(std::strlen(name));
    const auto offset = static_cast<std::uint32_t>(archive.size());
    auto common = [&](std::string& out) {
      put(out, 20, 2);  // version needed
      put(out, 0, 2);   // flags
      put(out, 8, 2);   // deflate
      put(out, 0, 4);   // time and date
      put(out, crc, 4);
      put(out, static_cast<std::uint32_t>(packed.size()), 4);
      put(out, static_cast<std::uint32_t>(bytes), 4);
      put(out, nameLength, 2);
      put(out, 0, 2);  // extra field
    };
    put(archive, 0x04034b50, 4);
    common(archive);
    archive += name;
    archive += packed;
    put(directory, 0x02014b50, 4);
    put(directory, 20, 2);  // made by
    common(directory);
    put(directory, 0, 2);  // comment
    put(directory, 0, 2);  // disk
    put(directory, 0, 2);  // internal attributes
    put(directory, 0, 4);  // external attributes
    put(directory, offset, 4);
    directory += name;
  }
  const auto directoryOffset = static_cast<std::uint32_t>(archive.size());
  archive += directory;
  put(archive, 0x06054b50, 4);
  put(archive, 0, 4);  // disks
  put(archive, static_cast<std::uint32_t>(count), 2);
  put(archive, static_cast<std::uint32_t>(count), 2);
  put(archive, static_cast<std::uint32_t>(directory.size()), 4);
  put(archive, directoryOffset, 4);
  put(archive, 0, 2);  // comment
  return archive;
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
