#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"
#include "platform/web/BundleLimits.h"

namespace hm {

class Renderer;
class SpriteLibrary;

/// A zip archive of PNG pictures held in memory. Its entries keep the archive's own order.
/// Every entry is checked before use: its unpacked size, its PNG header and its picture size,
/// and all pictures together against the bundle's pixel budget.
class AssetBundle {
 public:
  /// Opens the archive; null with the reason in error for a damaged archive or too many entries.
  static std::shared_ptr<AssetBundle> Open(std::vector<unsigned char> bytes, const BundleLimits& limits,
                                           std::string& error);
  ~AssetBundle();
  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;

  /// The names of the file entries in archive order.
  const std::vector<std::string>& GetAllAssetNames() const { return names_; }

  /// The outcome of loading one asset.
  struct Load {
    std::shared_ptr<const Sprite> sprite;  ///< null when the entry was skipped or refused
    std::string error;                     ///< why, when sprite is null
    bool overBudget = false;               ///< the bundle's pixel budget ran out: stop loading
  };
  /// Decodes one entry into a sprite (uploaded when a renderer is set). Each call is one
  /// picture's work, so a routine that waits a frame between calls never stalls a frame long.
  Load LoadAsset(const std::string& name);

  /// Where bundle pictures become textures; null (headless logic) keeps them as pictures only.
  /// Must be reset to null before the renderer goes.
  static void SetRenderer(Renderer* renderer);

 private:
  AssetBundle() = default;
  bool ReadEntry(long index, std::vector<unsigned char>& out, std::string& error);

  std::vector<unsigned char> bytes_;
  struct Archive;
  std::unique_ptr<Archive> archive_;
  std::vector<std::string> names_;
  std::vector<long> indices_;
  BundleLimits limits_;
  std::size_t pixelBytes_ = 0;
};

/// Width and height from a PNG's header, without decoding; false when it is not a PNG.
bool PngSize(const unsigned char* data, std::size_t size, int& width, int& height);

}  // namespace hm
