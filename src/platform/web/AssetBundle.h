#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"
#include "platform/web/BundleLimits.h"

struct zip;  // libzip's open archive

namespace hm {

class AssetLoad;
class Renderer;
class SpriteLibrary;

/// A zip archive of PNG pictures held in memory. Its entries keep the archive's own order.
/// Every entry is checked before use: its unpacked size, its PNG header and its picture size,
/// and all pictures together against the bundle's pixel budget.
class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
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
    /// The bundle cannot be shown (its pixel budget ran out, or memory did): stop loading.
    bool refusesBundle = false;
  };
  /// Starts turning one entry into a sprite (uploaded when a renderer is set), a slice of work
  /// each time the operation is asked whether it is done; a routine awaits it.
  std::shared_ptr<AssetLoad> LoadAssetAsync(const std::string& name);
  /// The same, all slices at once, for tools and tests.
  Load LoadAsset(const std::string& name);

  /// Where bundle pictures become textures; null (headless logic) keeps them as pictures only.
  /// Must be reset to null before the renderer goes.
  static void SetRenderer(Renderer* renderer);
  /// Frees one picture of an earlier bundle that nobody shows any more, if there is one; a
  /// bundle's opening and each slice of its loading do.
  static void PruneStep();

 private:
  friend class AssetLoad;
  AssetBundle() = default;
  /// A sprite of a decoded entry, under a name no other bundle of the process uses; its texture
  /// is filled by UploadRows.
  std::shared_ptr<const Sprite> MakeSprite(const std::string& name, Image image);
  static bool PrepareTexture(int width, int height, std::size_t bytes);
  static bool UploadRows(const Sprite& sprite, int firstRow, int rows);

  struct Discard {
    void operator()(::zip* archive) const;
  };
  std::vector<unsigned char> bytes_;
  std::unique_ptr<::zip, Discard> archive_;  ///< reads bytes_
  std::vector<std::string> names_;
  std::vector<long> indices_;
  BundleLimits limits_;
  std::size_t pixelBytes_ = 0;
};

/// Width and height from a PNG's header, without decoding; false when it is not a PNG.
bool PngSize(const unsigned char* data, std::size_t size, int& width, int& height);

}  // namespace hm
