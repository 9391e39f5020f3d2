#pragma once
#include <png.h>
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

/// A PNG of any kind libpng writes: colour type, bit depth and interlacing as given, with a
/// pattern in which every sample differs from its neighbours (palette pictures: 16 colours, the
/// first four of them translucent). `transparent` adds a tRNS key colour to grey and RGB pictures.
inline std::string PngOfKind(int width, int height, int colourType, int depth, bool interlaced,
                             bool transparent = false) {
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &bytes,
      [](png_structp p, png_bytep data, png_size_t n) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth, colourType,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  const int top = (1 << depth) - 1;
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    png_color palette[16];
    png_byte alpha[4] = {0, 60, 120, 180};
    for (int i = 0; i < 16; ++i) palette[i] = {static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 9),
                                               static_cast<png_byte>(i * i)};
    png_set_PLTE(png, info, palette, 16);
    png_set_tRNS(png, info, alpha, 4, nullptr);
  } else if (transparent) {
    png_color_16 key{};
    key.gray = key.red = static_cast<png_uint_16>(13 & top);  // the sample at (0, 1)
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_write_info(png, info);
  const int channels = png_get_channels(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  std::vector<png_byte> rows(rowBytes * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    png_bytep row = rows.data() + rowBytes * static_cast<size_t>(y);
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c) {
        const int value = colourType == PNG_COLOR_TYPE_PALETTE ? (x + 3 * y) % 16 : (x * 7 + y * 13 + c * 50) % (top + 1);
        const int bit = (x * channels + c) * depth;
        if (depth == 16) {
          row[bit / 8] = static_cast<png_byte>(value >> 8);
          row[bit / 8 + 1] = static_cast<png_byte>(value & 0xff);
        } else {
          row[bit / 8] |= static_cast<png_byte>(value << (8 - depth - bit % 8));
        }
      }
  }
  std::vector<png_bytep> pointers;
  for (int y = 0; y < height; ++y) pointers.push_back(rows.data() + rowBytes * static_cast<size_t>(y));
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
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
