#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Image.h"

namespace hm {

/// Decodes a PNG from pieces of its bytes as they come, so that a large picture can be decoded
/// over several frames: each Feed call costs time in proportion to the bytes it is given and the
/// rows they complete. Every colour type ends as RGBA8, rows top to bottom, as Image keeps them.
class PngDecoder {
 public:
  /// Pieces longer than this are fed in parts of this size, so no call unpacks more than about
  /// a thousand times it (deflate's largest ratio) before the caller can look at RowBytesMade.
  static constexpr std::size_t kLargestPiece = 512;

  /// Expects a picture of exactly width x height (read from its header beforehand) and holds
  /// its pixels. False, with the reason in Error(), when that much memory cannot be had.
  bool Begin(int width, int height);
  PngDecoder();
  ~PngDecoder();
  PngDecoder(const PngDecoder&) = delete;
  PngDecoder& operator=(const PngDecoder&) = delete;

  /// Decodes the next bytes of the file. False once the file is found damaged or not the
  /// picture expected; every later call is false too.
  bool Feed(const unsigned char* data, std::size_t size);
  /// True once the picture's end (IEND) has been read.
  bool Finished() const { return finished_; }
  /// Bytes of decoded rows so far, interlace passes counted each; a measure of the work done.
  std::size_t RowBytesMade() const { return rowBytesMade_; }
  const std::string& Error() const { return error_; }
  /// The size given to Begin.
  int Width() const { return width_; }
  int Height() const { return height_; }
  /// The picture, once Finished(); leaves the decoder empty.
  Image TakeImage();

 private:
  struct Png;  ///< libpng's reader and its callbacks
  void Fail(const std::string& why);

  std::unique_ptr<Png> png_;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::size_t rowBytesMade_ = 0;
  bool finished_ = false;
  bool failed_ = false;
  std::string error_;
};

}  // namespace hm
