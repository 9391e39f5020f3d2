#include "platform/web/AssetBundle.h"

#include <zip.h>

#include <algorithm>
#include <cstring>

#include "platform/gfx/ImageFile.h"
#include "platform/gfx/Renderer.h"
#include "platform/render/SpriteLibrary.h"

namespace hm {

namespace {

SpriteLibrary& Library() {
  static SpriteLibrary library;
  return library;
}

/// Names of the sprites bundles have made, so that pictures nobody shows any more can go.
std::vector<std::string>& Made() {
  static std::vector<std::string> made;
  return made;
}

void PruneUnused() {
  auto& made = Made();
  made.erase(std::remove_if(made.begin(), made.end(),
                            [](const std::string& name) {
                              auto s = Library().Find(name);
                              if (s && s.use_count() > 2) return false;  // the library, this copy, a holder
                              Library().Remove(name);
                              return true;
                            }),
             made.end());
}

std::string ZipError(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  std::string text = zip_error_strerror(&e);
  zip_error_fini(&e);
  return text;
}

}  // namespace

struct AssetBundle::Archive {
  zip_t* zip = nullptr;
  ~Archive() {
    if (zip) zip_discard(zip);
  }
};

void AssetBundle::SetRenderer(Renderer* renderer) {
  if (Library().renderer() != renderer) Library().SetRenderer(renderer);
}

bool PngSize(const unsigned char* data, std::size_t size, int& width, int& height) {
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Signature, then the IHDR chunk: length, "IHDR", width, height (big-endian).
  if (size < 24 || std::memcmp(data, signature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
  auto be32 = [](const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
  };
  uint32_t w = be32(data + 16), h = be32(data + 20);
  if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

std::shared_ptr<AssetBundle> AssetBundle::Open(std::vector<unsigned char> bytes, const BundleLimits& limits,
                                               std::string& error) {
  PruneUnused();
  std::shared_ptr<AssetBundle> bundle(new AssetBundle());
  bundle->bytes_ = std::move(bytes);
  bundle->limits_ = limits;
  zip_error_t zerr;
  zip_error_init(&zerr);
  zip_source_t* source = zip_source_buffer_create(bundle->bytes_.data(), bundle->bytes_.size(), 0, &zerr);
  if (!source) {
    error = std::string("not an archive: ") + zip_error_strerror(&zerr);
    zip_error_fini(&zerr);
    return nullptr;
  }
  zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
  if (!zip) {
    error = std::string("not a readable archive: ") + zip_error_strerror(&zerr);
    zip_error_fini(&zerr);
    zip_source_free(source);
    return nullptr;
  }
  zip_error_fini(&zerr);
  bundle->archive_ = std::make_unique<Archive>();
  bundle->archive_->zip = zip;
  zip_int64_t count = zip_get_num_entries(zip, 0);
  if (count < 0 || count > limits.maxEntries) {
    error = "archive has " + std::to_string(count) + " entries, more than " + std::to_string(limits.maxEntries);
    return nullptr;
  }
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(i), 0);
    if (!name || !*name || name[std::strlen(name) - 1] == '/') continue;  // folders hold no picture
    bundle->names_.push_back(name);
    bundle->indices_.push_back(static_cast<long>(i));
  }
  return bundle;
}

AssetBundle::~AssetBundle() = default;

bool AssetBundle::ReadEntry(long index, std::vector<unsigned char>& out, std::string& error) {
  zip_t* zip = archive_->zip;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(zip, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
    error = "no size";
    return false;
  }
  if (st.size > limits_.maxEntryBytes) {
    error = std::to_string(st.size) + " bytes unpacked, more than " + std::to_string(limits_.maxEntryBytes);
    return false;
  }
  zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0);
  if (!file) {
    error = std::string("cannot be opened: ") + zip_strerror(zip);
    return false;
  }
  // Read one byte past the stated size: an entry whose header understates it is refused.
  out.resize(static_cast<std::size_t>(st.size) + 1);
  zip_int64_t got = zip_fread(file, out.data(), out.size());
  int closeError = zip_fclose(file);
  if (got < 0 || closeError != 0 || static_cast<zip_uint64_t>(got) != st.size) {
    error = got < 0 || closeError != 0 ? "damaged (" + ZipError(closeError) + ")" : "size does not match its header";
    return false;
  }
  out.resize(static_cast<std::size_t>(got));
  return true;
}

AssetBundle::Load AssetBundle::LoadAsset(const std::string& name) {
  Load result;
  auto it = std::find(names_.begin(), names_.end(), name);
  if (it == names_.end()) {
    result.error = name + ": no such entry";
    return result;
  }
  std::vector<unsigned char> data;
  std::string why;
  if (!ReadEntry(indices_[static_cast<std::size_t>(it - names_.begin())], data, why)) {
    result.error = name + ": " + why;
    return result;
  }
  int w = 0, h = 0;
  if (!PngSize(data.data(), data.size(), w, h)) {
    result.error = name + ": not a PNG picture";
    return result;
  }
  if (w > limits_.maxSide || h > limits_.maxSide) {
    result.error = name + ": " + std::to_string(w) + "x" + std::to_string(h) + " is larger than " +
                   std::to_string(limits_.maxSide) + "x" + std::to_string(limits_.maxSide);
    return result;
  }
  std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  if (pixelBytes_ + pixels > limits_.maxPixelBytes) {
    result.error = name + ": the pictures need more than " + std::to_string(limits_.maxPixelBytes) + " bytes";
    result.overBudget = true;
    return result;
  }
  Image image;
  if (!LoadImage(data.data(), data.size(), image) || image.Width() != w || image.Height() != h) {
    result.error = name + ": the picture cannot be decoded";
    return result;
  }
  pixelBytes_ += pixels;
  static unsigned long long serial = 0;  // names must stay unique across bundles of a process
  std::string spriteName = "bundle/" + std::to_string(serial++) + "/" + name;
  result.sprite = Library().Create(spriteName, std::move(image));
  if (result.sprite) Made().push_back(spriteName);
  else result.error = name + ": no sprite could be made";
  return result;
}

}  // namespace hm
