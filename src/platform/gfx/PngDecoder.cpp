#include "platform/gfx/PngDecoder.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>
#include <utility>

namespace hm {

namespace {

/// Room for the text, colour-profile and other side chunks a picture may carry, and no more:
/// a compressed side chunk must not unpack into gigabytes.
constexpr png_alloc_size_t kLargestChunk = 1u << 20;

// Chunks the game never looks at are skipped without unpacking them.
constexpr png_byte kSkippedChunks[] = {'i', 'C', 'C', 'P', '\0', 'i', 'T', 'X', 't', '\0', 't', 'E', 'X', 't', '\0',
                                       'z', 'T', 'X', 't', '\0', 's', 'P', 'L', 'T', '\0', 'e', 'X', 'I', 'f', '\0'};

/// One piece through libpng, apart from any state of the caller's: an error jumps back here
/// from deep inside libpng and leaves nothing with a destructor behind.
bool FeedPiece(png_structp png, png_infop info, png_bytep data, std::size_t size) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_process_data(png, info, data, size);
  return true;
}

}  // namespace

struct PngDecoder::Png {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::string error;  ///< libpng's own words, kept by OnError for Feed to report

  ~Png() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }

  static PngDecoder& Of(png_structp png) { return *static_cast<PngDecoder*>(png_get_progressive_ptr(png)); }

  // libpng cannot go on after an error: it jumps back to the setjmp in Feed. Nothing here may
  // own memory, since the jump skips every destructor between.
  static void OnError(png_structp png, png_const_charp message) {
    PngDecoder& self = *static_cast<PngDecoder*>(png_get_error_ptr(png));
    self.png_->error = message ? message : "unknown error";
    png_longjmp(png, 1);
  }
  static void OnWarning(png_structp, png_const_charp) {}

  static void OnInfo(png_structp png, png_infop info) {
    PngDecoder& self = Of(png);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, nullptr, nullptr, nullptr);
    if (width != static_cast<png_uint_32>(self.width_) || height != static_cast<png_uint_32>(self.height_))
      png_error(png, "size differs from the one expected");
    // Every kind of PNG ends as 8-bit RGBA.
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
      png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(self.width_) * 4) png_error(png, "rows are not RGBA");
  }

  static void OnRow(png_structp png, png_bytep row, png_uint_32 rowNumber, int) {
    PngDecoder& self = Of(png);
    // Interlace passes skip rows that they leave unchanged.
    if (!row || rowNumber >= static_cast<png_uint_32>(self.height_)) return;
    const size_t rowBytes = static_cast<size_t>(self.width_) * 4;
    // The picture grows as its rows come (the memory was reserved at the start), so that
    // clearing it is spread over the slices too; interlace passes combine with what is there.
    const size_t end = (rowNumber + 1) * rowBytes;
    if (self.pixels_.size() < end) {
      self.rowBytesMade_ += end - self.pixels_.size();
      self.pixels_.resize(end);
    }
    png_progressive_combine_row(png, self.pixels_.data() + rowNumber * rowBytes, row);
    self.rowBytesMade_ += rowBytes;
  }

  static void OnEnd(png_structp png, png_infop) { Of(png).finished_ = true; }
};

PngDecoder::PngDecoder() = default;
PngDecoder::~PngDecoder() = default;

bool PngDecoder::Begin(int width, int height) {
  if (width <= 0 || height <= 0) {
    Fail("no picture is " + std::to_string(width) + "x" + std::to_string(height));
    return false;
  }
  width_ = width;
  height_ = height;
  try {
    pixels_.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    png_ = std::make_unique<Png>();
  } catch (const std::bad_alloc&) {
    Fail("not enough memory for " + std::to_string(width) + "x" + std::to_string(height) + " pixels");
    return false;
  }
  png_->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, Png::OnError, Png::OnWarning);
  if (png_->png) png_->info = png_create_info_struct(png_->png);
  if (!png_->info) {
    Fail("the PNG reader could not start");
    return false;
  }
  png_set_user_limits(png_->png, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height));
  png_set_chunk_malloc_max(png_->png, kLargestChunk);
  png_set_keep_unknown_chunks(png_->png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks,
                              static_cast<int>(sizeof kSkippedChunks / 5));
  png_set_progressive_read_fn(png_->png, this, Png::OnInfo, Png::OnRow, Png::OnEnd);
  return true;
}

bool PngDecoder::Feed(const unsigned char* data, std::size_t size) {
  if (failed_ || !png_) return false;
  for (std::size_t done = 0; done < size && !finished_;) {
    const std::size_t piece = std::min(kLargestPiece, size - done);
    if (!FeedPiece(png_->png, png_->info, const_cast<unsigned char*>(data + done), piece)) {
      Fail(png_->error);
      return false;
    }
    done += piece;
  }
  return true;
}

Image PngDecoder::TakeImage() {
  if (!finished_ || failed_) return {};
  png_.reset();
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  return Image::FromPixels(width_, height_, std::move(pixels_));
}

void PngDecoder::Fail(const std::string& why) {
  failed_ = true;
  error_ = why;
  png_.reset();
  pixels_ = {};
}

}  // namespace hm
