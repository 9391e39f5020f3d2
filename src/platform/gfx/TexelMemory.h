#pragma once
#include <cstddef>

namespace hm {

/// Memory for the texels of a texture still to be made, made ready ahead a band at a time.
/// SDL's software renderer takes a new texture's texels from SDL's allocator and clears every
/// one of them at once; for a large picture, most of that time is the first touch of each page
/// of fresh memory. This memory is taken from the same allocator and touched in bands
/// beforehand; while it is offered, the next allocation of its size on the offering thread is
/// given it, so that making the texture only clears memory that is already there.
class TexelMemory {
 public:
  /// Room for `bytes` of texels (and what SDL adds to align them); nothing is taken yet.
  explicit TexelMemory(std::size_t bytes);
  ~TexelMemory();
  TexelMemory(const TexelMemory&) = delete;
  TexelMemory& operator=(const TexelMemory&) = delete;

  std::size_t Bytes() const { return bytes_; }
  /// Takes the memory if not yet and touches up to `bytes` more of it; true once all of it is
  /// ready, or once it cannot be had (then nothing is offered: the texture takes its own).
  bool Touch(std::size_t bytes);
  bool Ready() const { return block_ && touched_ >= capacity_; }

  /// While an Offer lives, the next allocation on this thread of between the texels' size and
  /// the memory's is handed this memory, which then belongs to its taker.
  class Offer {
   public:
    explicit Offer(TexelMemory& memory);
    ~Offer();
    Offer(const Offer&) = delete;
    Offer& operator=(const Offer&) = delete;
    /// Whether the allocation came and took it.
    bool Taken() const;

   private:
    TexelMemory& memory_;
  };

 private:
  std::size_t bytes_ = 0;
  std::size_t capacity_ = 0;
  unsigned char* block_ = nullptr;
  std::size_t touched_ = 0;
  bool failed_ = false;
};

}  // namespace hm
