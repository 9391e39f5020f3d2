#include "platform/gfx/FrameRecord.h"

#include <cstring>

namespace hm {

// Byte-for-byte comparison is only sound without padding, whose bytes are undefined.
static_assert(sizeof(DrawCall) == 20 * 4, "DrawCall has padding");

float* FrameRecord::AddStrip(DrawCall call, size_t count) {
  call.firstVertex = static_cast<std::uint32_t>(vertices_.size());
  call.vertexFloats = static_cast<std::uint32_t>(count);
  vertices_.resize(vertices_.size() + count);
  calls_.push_back(call);
  return vertices_.data() + call.firstVertex;
}

void FrameRecord::Reset() {
  calls_.clear();
  vertices_.clear();
}

bool FrameRecord::SameAs(const FrameRecord& other) const {
  // Bytes, not values: a -0 for a 0 or a NaN may draw alike, but then the frame is drawn once
  // too often, never held back wrongly.
  return calls_.size() == other.calls_.size() &&
         vertices_.size() == other.vertices_.size() &&
         (calls_.empty() || std::memcmp(calls_.data(), other.calls_.data(), calls_.size() * sizeof(DrawCall)) == 0) &&
         (vertices_.empty() ||
          std::memcmp(vertices_.data(), other.vertices_.data(), vertices_.size() * sizeof(float)) == 0);
}

bool FrameRecord::Draws(std::uint32_t texture, size_t from) const {
  for (size_t i = from; i < calls_.size(); ++i)
    if (calls_[i].texture == texture) return true;
  return false;
}

}  // namespace hm
