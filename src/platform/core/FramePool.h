#pragma once
#include <cstddef>

namespace hm {

/// Storage for routine frames. A repeating behaviour starts a fresh routine every few tenths
/// of a second, so frames are kept on free lists by size class instead of going back to the
/// heap; frames too large for any class come from the heap as usual. Main thread only.
/// Under AddressSanitizer a kept frame is poisoned, so a use after free is still caught.
class FramePool {
 public:
  /// Bytes per size class, and the largest frame kept.
  static constexpr std::size_t kGranule = 64;
  static constexpr std::size_t kLargestKept = 4096;

  static void* Allocate(std::size_t size);
  /// `size` is the one given to Allocate.
  static void Release(void* frame, std::size_t size) noexcept;
  /// Frames waiting on the free lists, for tests.
  static std::size_t KeptCount();
};

}  // namespace hm
