#include "platform/gfx/TexelMemory.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace hm {

namespace {

/// What SDL adds to a surface's texels to align them, and more.
constexpr std::size_t kAlignmentRoom = 4096;
constexpr std::size_t kPage = 4096;

/// SDL's own allocator, wrapped once: every call goes to it but one offered allocation.
struct Allocator {
  SDL_malloc_func malloc = nullptr;
  SDL_calloc_func calloc = nullptr;
  SDL_realloc_func realloc = nullptr;
  SDL_free_func free = nullptr;
};
Allocator original;

/// The offer of this thread: other threads allocate as ever.
struct Offered {
  unsigned char* block = nullptr;
  std::size_t least = 0, most = 0;
  bool taken = false;
};
thread_local Offered offered;

void* OfferedMalloc(size_t size) {
  if (offered.block && size >= offered.least && size <= offered.most) {
    offered.taken = true;
    return std::exchange(offered.block, nullptr);
  }
  return original.malloc(size);
}
void* PassCalloc(size_t count, size_t size) { return original.calloc(count, size); }
void* PassRealloc(void* p, size_t size) { return original.realloc(p, size); }
void PassFree(void* p) { original.free(p); }

void WrapAllocator() {
  if (original.malloc) return;
  SDL_GetMemoryFunctions(&original.malloc, &original.calloc, &original.realloc, &original.free);
  // The wrapped functions hand everything to the same allocator, so memory taken before the
  // wrapping is freed by the allocator it came from.
  SDL_SetMemoryFunctions(OfferedMalloc, PassCalloc, PassRealloc, PassFree);
}

}  // namespace

TexelMemory::TexelMemory(std::size_t bytes) : bytes_(bytes), capacity_(bytes + kAlignmentRoom) {}

TexelMemory::~TexelMemory() {
  if (block_) original.free(block_);
}

bool TexelMemory::Touch(std::size_t bytes) {
  if (failed_) return true;
  if (!block_) {
    WrapAllocator();
    block_ = static_cast<unsigned char*>(original.malloc(capacity_));
    if (!block_) {
      failed_ = true;
      return true;
    }
  }
  // A write per page faults it in; the memory is cleared when the texture is made anyway.
  const std::size_t end = std::min(capacity_, touched_ + std::max(bytes, kPage));
  for (std::size_t at = touched_; at < end; at += kPage) block_[at] = 0;
  touched_ = end;
  return Ready();
}

TexelMemory::Offer::Offer(TexelMemory& memory) : memory_(memory) {
  if (!memory.Ready()) return;
  offered = {memory.block_, memory.bytes_, memory.capacity_, false};
}

TexelMemory::Offer::~Offer() {
  if (offered.taken) memory_.block_ = nullptr;  // the texture's now, freed with it
  offered = {};
}

bool TexelMemory::Offer::Taken() const { return offered.taken; }

}  // namespace hm
