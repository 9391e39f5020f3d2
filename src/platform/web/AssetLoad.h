#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/gfx/PngDecoder.h"
#include "platform/web/AssetBundle.h"

namespace hm {

/// One entry of a bundle on its way to a sprite, a slice of work at a time. Each IsDone() call
/// (a routine's Await asks once a frame) unpacks and decodes at most a frame's share, so that
/// no picture, however large or hostile, holds up a frame. The header is checked from the
/// entry's first bytes, before anything else is unpacked.
class AssetLoad final : public AsyncOperation {
 public:
  /// Bytes of the entry unpacked in one slice at most.
  static constexpr std::size_t kSliceUnpackBytes = 256u << 10;
  /// Bytes of decoded rows, and of texture uploaded, in one slice at most (a 2048x2048 picture
  /// takes 64 slices of each).
  static constexpr std::size_t kSliceRowBytes = 256u << 10;
  /// Bytes of the texture's memory readied in one slice at most, before the texture is made.
  static constexpr std::size_t kSlicePrepareBytes = 2u << 20;

  AssetLoad(std::shared_ptr<AssetBundle> bundle, std::string name, long index);
  ~AssetLoad() override;
  AssetLoad(const AssetLoad&) = delete;
  AssetLoad& operator=(const AssetLoad&) = delete;

  /// Does the next slice of work; true once the sprite is made or the entry refused.
  bool IsDone() const override;
  /// The outcome, once done.
  const AssetBundle::Load& Result() const { return result_; }
  /// Bytes of the entry unpacked so far: what the checks cost before a refusal.
  std::size_t UnpackedBytes() const { return unpacked_; }

 private:
  enum class Stage { Header, Decode, Drain, Prepare, Sprite, Upload, Done };
  void Step();
  void ReadHeader();
  void Decode();
  void Drain();
  void Prepare();
  void MakeSprite();
  void Upload();
  /// Unpacks up to `size` bytes of the entry; -1 (with the reason given) when it is damaged.
  long long Read(unsigned char* into, std::size_t size);
  void Fail(const std::string& why, bool refusesBundle = false);

  std::shared_ptr<AssetBundle> bundle_;
  std::string name_;
  long index_ = 0;
  Stage stage_ = Stage::Header;
  struct Entry;
  std::unique_ptr<Entry> entry_;
  std::size_t unpacked_ = 0;   ///< bytes of the entry read so far
  std::size_t stated_ = 0;     ///< its unpacked size as the archive states it
  std::size_t reserved_ = 0;   ///< pixel bytes taken from the bundle's budget
  PngDecoder decoder_;
  std::vector<unsigned char> pending_;  ///< unpacked, not yet decoded from pendingAt_ on
  std::size_t pendingAt_ = 0;
  std::shared_ptr<const Sprite> sprite_;  ///< made, and uploaded up to uploadedRows_
  int uploadedRows_ = 0;
  AssetBundle::Load result_;
};

}  // namespace hm
