/*
 * Recycles memory blocks through one free list per size class, taking the most recently released
 * block first. Allocate and Release derive the class from the size alone, so both must be given
 * the same size for a block.
 */
#include "platform/core/FramePool.h"

#include <array>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define HM_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define HM_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define HM_POISON(p, n) ((void)(p), (void)(n))
#define HM_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace hm {

namespace {

// 4096 / 64 gives 64 classes, with blocks of 64, 128 and so on up to 4096 bytes.
constexpr std::size_t kClasses = FramePool::kLargestKept / FramePool::kGranule;

/// Never destroyed: frames may still be released while other statics go away at exit.
std::array<std::vector<void*>, kClasses>& FreeLists() {
  static auto* lists = new std::array<std::vector<void*>, kClasses>();
  return *lists;
}

// Rounds up to whole granules, counting from zero: 1 to 64 bytes give class 0, 65 gives 1, 4096
// gives 63. Size 0 would wrap around, so callers sort it out first.
std::size_t ClassOf(std::size_t size) { return (size + FramePool::kGranule - 1) / FramePool::kGranule - 1; }

}  // namespace

void* FramePool::Allocate(std::size_t size) {
  if (size == 0 || size > kLargestKept) return ::operator new(size);
  const std::size_t c = ClassOf(size);
  std::vector<void*>& list = FreeLists()[c];
  // Takes the full class size, not the requested one, because the block may later serve any size
  // of its class: 65 bytes get 128.
  if (list.empty()) return ::operator new((c + 1) * kGranule);
  void* frame = list.back();
  list.pop_back();
  HM_UNPOISON(frame, (c + 1) * kGranule);
  return frame;
}

void FramePool::Release(void* frame, std::size_t size) noexcept {
  if (!frame) return;
  if (size == 0 || size > kLargestKept) {
    ::operator delete(frame);
    return;
  }
  const std::size_t c = ClassOf(size);
  // Growing the list can throw, and this function is noexcept, so the block then goes back to the
  // heap.
  try {
    FreeLists()[c].push_back(frame);
  } catch (...) {
    ::operator delete(frame);
    return;
  }
  HM_POISON(frame, (c + 1) * kGranule);
}

std::size_t FramePool::KeptCount() {
  std::size_t n = 0;
  for (const auto& list : FreeLists()) n += list.size();
  return n;
}

}  // namespace hm
