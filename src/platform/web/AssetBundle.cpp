/*
 * Turns a zip archive held in memory into sprites in one library shared by the whole process. Open
 * lists the archive's file entries, and LoadAssetAsync hands an entry's index to an AssetLoad,
 * which calls back into PrepareTexture, MakeSprite and UploadRows, in that order, as its slices
 * advance. Sprites can outlive their bundle, so their names go into a process-wide list, from
 * which each opening and each slice frees at most one.
 */
#include "platform/web/AssetBundle.h"

#include <zip.h>

#include <algorithm>
#include <cstring>

#include "platform/gfx/Renderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/web/AssetLoad.h"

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

/// Frees up to `most` of the pictures nobody shows any more: one 2048x2048 picture takes a
/// couple of milliseconds to give back, so a load frees one a slice.
void PruneUnused(std::size_t most) {
  auto& made = Made();
  std::size_t freed = 0;
  // The counter is captured by reference because remove_if may copy its predicate; all copies must
  // share one count.
  made.erase(std::remove_if(made.begin(), made.end(),
                            [&freed, most](const std::string& name) {
                              if (freed == most) return false;
                              // A name the library no longer knows is dropped from the list as
                              // well, and counts towards `most`.
                              auto s = Library().Find(name);
                              if (s && s.use_count() > 2) return false;  // the library, this copy, a holder
                              Library().Remove(name);
                              ++freed;
                              return true;
                            }),
             made.end());
}

}  // namespace

void AssetBundle::Discard::operator()(zip_t* archive) const { zip_discard(archive); }

void AssetBundle::SetRenderer(Renderer* renderer) {
  if (Library().renderer() != renderer) Library().SetRenderer(renderer);
}

bool PngSize(const unsigned char* data, std::size_t size, int& width, int& height) {
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Signature, then the IHDR chunk: length, "IHDR", width, height (big-endian).
  if (size < 24 || std::memcmp(data, signature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
  auto be32 = [](const unsigned char* p) {
    // Widened before shifting, since a byte of 0x80 or more shifted by 24 would overflow int.
    // Bytes 00 00 08 00 give 2048.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
  };
  uint32_t w = be32(data + 16), h = be32(data + 20);
  // The upper bound keeps the casts to int below from overflowing; width and height stay untouched
  // on failure.
  if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

std::shared_ptr<AssetBundle> AssetBundle::Open(std::vector<unsigned char> bytes, const BundleLimits& limits,
                                               std::string& error) {
  PruneUnused(1);
  std::shared_ptr<AssetBundle> bundle(new AssetBundle());
  // Moved into the bundle first: the zip source reads this buffer in place, so it must live as
  // long as the archive.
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
    // A failed open leaves the source with the caller; after a successful one the archive owns it.
    zip_source_free(source);
    return nullptr;
  }
  zip_error_fini(&zerr);
  bundle->archive_.reset(zip);
  zip_int64_t count = zip_get_num_entries(zip, 0);
  // Folder entries count towards this limit too, although they are skipped below.
  if (count < 0 || count > limits.maxEntries) {
    error = "archive has " + std::to_string(count) + " entries, more than " + std::to_string(limits.maxEntries);
    return nullptr;
  }
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(i), 0);
    if (!name || !*name || name[std::strlen(name) - 1] == '/') continue;  // folders hold no picture
    bundle->names_.push_back(name);
    // Skipped folders shift the positions: with entries "a/" and "a/x.png", names_[0] is "a/x.png"
    // and indices_[0] is 1.
    bundle->indices_.push_back(static_cast<long>(i));
  }
  return bundle;
}

// Members go in reverse order of declaration, so archive_ is discarded before the bytes_ it reads.
AssetBundle::~AssetBundle() = default;

std::shared_ptr<AssetLoad> AssetBundle::LoadAssetAsync(const std::string& name) {
  // Of duplicate names the first wins. An unknown name gets index -1, which the load reports as an
  // error in its first slice.
  auto it = std::find(names_.begin(), names_.end(), name);
  const long index = it == names_.end() ? -1 : indices_[static_cast<std::size_t>(it - names_.begin())];
  return std::make_shared<AssetLoad>(shared_from_this(), name, index);
}

AssetBundle::Load AssetBundle::LoadAsset(const std::string& name) {
  std::shared_ptr<AssetLoad> load = LoadAssetAsync(name);
  // The body is empty because IsDone itself does the next slice.
  while (!load->IsDone()) {
  }
  return load->Result();
}

std::shared_ptr<const Sprite> AssetBundle::MakeSprite(const std::string& name, Image image) {
  static unsigned long long serial = 0;  // names must stay unique across bundles of a process
  std::string spriteName = "bundle/" + std::to_string(serial++) + "/" + name;
  auto sprite = Library().CreateInBands(spriteName, std::move(image));
  if (sprite) Made().push_back(spriteName);
  return sprite;
}

void AssetBundle::PruneStep() { PruneUnused(1); }

// False means the memory is not ready yet: AssetLoad stays in its Prepare stage and asks again
// next slice.
bool AssetBundle::PrepareTexture(int width, int height, std::size_t bytes) {
  return Library().PrepareTexture(width, height, bytes);
}

bool AssetBundle::UploadRows(const Sprite& sprite, int firstRow, int rows) {
  return Library().UploadRows(sprite, firstRow, rows);
}

}  // namespace hm
