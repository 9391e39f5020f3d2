#include "platform/web/AssetLoad.h"

#include <zip.h>

#include <algorithm>
#include <new>
#include <utility>

namespace hm {

namespace {

/// The PNG signature and the IHDR chunk up to the picture's height: all PngSize needs.
constexpr std::size_t kHeaderBytes = 24;
/// Unpacked at a time; slices stop at the first piece past their share.
constexpr std::size_t kPieceBytes = 16u << 10;

std::string ZipError(zip_file_t* file) {
  zip_error_t* e = zip_file_get_error(file);
  return e ? zip_error_strerror(e) : "unknown error";
}

}  // namespace

struct AssetLoad::Entry {
  zip_file_t* file = nullptr;
  ~Entry() {
    if (file) zip_fclose(file);
  }
};

AssetLoad::AssetLoad(std::shared_ptr<AssetBundle> bundle, std::string name, long index)
    : bundle_(std::move(bundle)), name_(std::move(name)), index_(index) {}

AssetLoad::~AssetLoad() {
  // A load dropped halfway gives its pixels back.
  if (bundle_) bundle_->pixelBytes_ -= reserved_;
}

bool AssetLoad::IsDone() const {
  const_cast<AssetLoad*>(this)->Step();
  return stage_ == Stage::Done;
}

void AssetLoad::Step() {
  if (stage_ == Stage::Done) return;
  // Pictures of an earlier bundle go one a slice, not all on the new one's first frame.
  AssetBundle::PruneStep();
  // Memory may run out for a large picture; that refuses the bundle, never the game.
  try {
    switch (stage_) {
      case Stage::Header: ReadHeader(); break;
      case Stage::Decode: Decode(); break;
      case Stage::Drain: Drain(); break;
      case Stage::Prepare: Prepare(); break;
      case Stage::Sprite: MakeSprite(); break;
      case Stage::Upload: Upload(); break;
      case Stage::Done: break;
    }
  } catch (const std::bad_alloc&) {
    Fail("not enough memory for the picture", true);
  }
}

void AssetLoad::ReadHeader() {
  zip_t* zip = bundle_->archive_.get();
  const BundleLimits& limits = bundle_->limits_;
  zip_stat_t st;
  zip_stat_init(&st);
  if (index_ < 0) return Fail("no such entry");
  if (zip_stat_index(zip, static_cast<zip_uint64_t>(index_), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    return Fail("no size");
  if (st.size > limits.maxEntryBytes)
    return Fail(std::to_string(st.size) + " bytes unpacked, more than " + std::to_string(limits.maxEntryBytes));
  stated_ = static_cast<std::size_t>(st.size);
  entry_ = std::make_unique<Entry>();
  entry_->file = zip_fopen_index(zip, static_cast<zip_uint64_t>(index_), 0);
  if (!entry_->file) return Fail(std::string("cannot be opened: ") + zip_strerror(zip));

  // Only the header is unpacked before the entry is known to be a picture of a size we take.
  unsigned char header[kHeaderBytes];
  std::size_t got = 0;
  while (got < kHeaderBytes) {
    const long long n = Read(header + got, kHeaderBytes - got);
    if (n < 0) return;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  int w = 0, h = 0;
  if (!PngSize(header, got, w, h)) return Fail("not a PNG picture");
  if (w > limits.maxSide || h > limits.maxSide)
    return Fail(std::to_string(w) + "x" + std::to_string(h) + " is larger than " + std::to_string(limits.maxSide) +
                "x" + std::to_string(limits.maxSide));
  const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  if (bundle_->pixelBytes_ + pixels > limits.maxPixelBytes)
    return Fail("the pictures need more than " + std::to_string(limits.maxPixelBytes) + " bytes", true);
  if (!decoder_.Begin(w, h)) return Fail(decoder_.Error(), true);
  reserved_ = pixels;
  bundle_->pixelBytes_ += pixels;
  if (!decoder_.Feed(header, got)) return Fail("the picture cannot be decoded (" + decoder_.Error() + ")");
  stage_ = Stage::Decode;
}

void AssetLoad::Decode() {
  const std::size_t rowsBefore = decoder_.RowBytesMade();
  const std::size_t unpackedBefore = unpacked_;
  // The decoder takes small pieces, so that a slice stops soon after its share of rows even
  // where a few bytes of a picture unpack into many rows.
  while (!decoder_.Finished() && unpacked_ - unpackedBefore < kSliceUnpackBytes &&
         decoder_.RowBytesMade() - rowsBefore < kSliceRowBytes) {
    if (pendingAt_ == pending_.size()) {
      pending_.resize(kPieceBytes);
      const long long n = Read(pending_.data(), pending_.size());
      if (n < 0) return;
      if (n == 0) return Fail("the picture ends early");
      pending_.resize(static_cast<std::size_t>(n));
      pendingAt_ = 0;
    }
    const std::size_t piece = std::min(PngDecoder::kLargestPiece, pending_.size() - pendingAt_);
    if (!decoder_.Feed(pending_.data() + pendingAt_, piece))
      return Fail("the picture cannot be decoded (" + decoder_.Error() + ")");
    pendingAt_ += piece;
  }
  if (!decoder_.Finished()) return;
  // Bytes read past the picture's end count as read; the rest of the entry is drained.
  pending_ = {};
  stage_ = Stage::Drain;
}

void AssetLoad::Drain() {
  // Whatever follows the picture is read to the entry's end, where the archive checks its CRC.
  const std::size_t unpackedBefore = unpacked_;
  unsigned char piece[kPieceBytes];
  while (unpacked_ - unpackedBefore < kSliceUnpackBytes) {
    const long long n = Read(piece, sizeof piece);
    if (n < 0) return;
    if (n == 0) break;
  }
  if (unpacked_ - unpackedBefore >= kSliceUnpackBytes) return;
  if (unpacked_ != stated_) return Fail("size does not match its header");
  const int closed = zip_fclose(entry_->file);
  entry_->file = nullptr;
  if (closed != 0) return Fail("damaged");
  stage_ = Stage::Prepare;
}

void AssetLoad::Prepare() {
  // Only a picture that has been read whole and checked gets its texture's memory.
  if (AssetBundle::PrepareTexture(decoder_.Width(), decoder_.Height(), kSlicePrepareBytes)) stage_ = Stage::Sprite;
}

void AssetLoad::MakeSprite() {
  sprite_ = bundle_->MakeSprite(name_, decoder_.TakeImage());
  if (!sprite_) return Fail("no sprite could be made");
  reserved_ = 0;  // the sprite holds them now
  entry_.reset();
  stage_ = Stage::Upload;
}

void AssetLoad::Upload() {
  const std::size_t rowBytes = static_cast<std::size_t>(sprite_->width) * 4;
  const int rows = std::min(sprite_->height - uploadedRows_, static_cast<int>(std::max<std::size_t>(1, kSliceRowBytes / rowBytes)));
  if (!AssetBundle::UploadRows(*sprite_, uploadedRows_, rows)) return Fail("the picture could not be uploaded");
  uploadedRows_ += rows;
  if (uploadedRows_ < sprite_->height) return;
  result_.sprite = std::move(sprite_);
  stage_ = Stage::Done;
}

long long AssetLoad::Read(unsigned char* into, std::size_t size) {
  // One byte past the stated size is enough to refuse an entry whose header understates it.
  const std::size_t room = stated_ + 1 - unpacked_;
  const zip_int64_t n = zip_fread(entry_->file, into, std::min(size, room));
  if (n < 0) {
    Fail("damaged (" + ZipError(entry_->file) + ")");
    return -1;
  }
  unpacked_ += static_cast<std::size_t>(n);
  if (unpacked_ > stated_) {
    Fail("size does not match its header");
    return -1;
  }
  return n;
}

void AssetLoad::Fail(const std::string& why, bool refusesBundle) {
  result_.sprite = nullptr;
  sprite_ = nullptr;
  result_.error = name_ + ": " + why;
  result_.refusesBundle = refusesBundle;
  bundle_->pixelBytes_ -= reserved_;
  reserved_ = 0;
  entry_.reset();
  stage_ = Stage::Done;
}

}  // namespace hm
