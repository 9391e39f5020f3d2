#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hm {

/// One drawing call of a frame as the Renderer was asked for it: which call, the picture and
/// the version of its contents it drew, and its numbers (positions, sizes, colours, flags),
/// all 4-byte fields, so two calls compare byte for byte.
struct DrawCall {
  enum class Kind : std::uint32_t {
    Clear, Texture, Region, Backdrop, NineSliceBackdrop, NineSlice, Part, Fill, Line, Strip
  };
  Kind kind = Kind::Clear;
  std::uint32_t texture = 0;
  std::uint32_t version = 0;  ///< of the picture's contents when drawn; 0 without a picture
  std::uint32_t flags = 0;
  float numbers[14] = {};
  std::uint32_t firstVertex = 0;  ///< a strip's vertices in the record's own list, as floats
  std::uint32_t vertexFloats = 0;
};

/// A frame's drawing calls in order: with the frame's size, enough to tell a frame from the one on
/// screen before anything is drawn. The renderer draws the same pixels for the same calls on the
/// same pictures' contents at the same size, so a frame equal to the shown one need be neither
/// drawn nor shown.
class FrameRecord {
 public:
  void Add(const DrawCall& call) { calls_.push_back(call); }
  /// Adds a strip's call with room for `count` floats of its vertices, which the caller fills.
  float* AddStrip(DrawCall call, size_t count);
  /// Empties the record for the next frame; its storage stays.
  void Reset();
  /// The same calls with the same numbers, pictures and versions.
  bool SameAs(const FrameRecord& other) const;
  /// Whether a call from index `from` on draws the picture `texture`.
  bool Draws(std::uint32_t texture, size_t from) const;
  size_t Size() const { return calls_.size(); }
  const DrawCall& operator[](size_t i) const { return calls_[i]; }
  const float* Vertices(const DrawCall& call) const { return vertices_.data() + call.firstVertex; }

 private:
  std::vector<DrawCall> calls_;
  std::vector<float> vertices_;
};

}  // namespace hm
