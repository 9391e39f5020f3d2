#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace hm {

/// Texels held as a vector is, or seen where another holds them (a software texture's own
/// memory, so that a picture is not kept twice): a view is read and written in place, and a
/// resize or assign makes the store its own again.
class TexelStore {
 public:
  TexelStore() = default;
  /// A copy holds its own texels, whatever the original sees.
  TexelStore(const TexelStore& o) : own_(o.begin(), o.end()) {}
  TexelStore& operator=(const TexelStore& o) {
    if (this != &o) *this = TexelStore(o);
    return *this;
  }
  TexelStore(TexelStore&& o) noexcept
      : own_(std::move(o.own_)), view_(std::exchange(o.view_, nullptr)), viewSize_(std::exchange(o.viewSize_, 0)) {}
  TexelStore& operator=(TexelStore&& o) noexcept {
    own_ = std::move(o.own_);
    view_ = std::exchange(o.view_, nullptr);
    viewSize_ = std::exchange(o.viewSize_, 0);
    return *this;
  }

  std::uint32_t* data() { return view_ ? view_ : own_.data(); }
  const std::uint32_t* data() const { return view_ ? view_ : own_.data(); }
  std::size_t size() const { return view_ ? viewSize_ : own_.size(); }
  bool empty() const { return size() == 0; }
  std::uint32_t* begin() { return data(); }
  std::uint32_t* end() { return data() + size(); }
  const std::uint32_t* begin() const { return data(); }
  const std::uint32_t* end() const { return data() + size(); }
  std::uint32_t& operator[](std::size_t i) { return data()[i]; }
  const std::uint32_t& operator[](std::size_t i) const { return data()[i]; }
  void resize(std::size_t n) {
    Own();
    own_.resize(n);
  }
  void assign(std::size_t n, std::uint32_t value) {
    Own();
    own_.assign(n, value);
  }
  void clear() {
    Own();
    own_.clear();
  }
  void push_back(std::uint32_t texel) {
    Own();
    own_.push_back(texel);
  }
  /// Sees `n` texels at `texels`, which must outlive the view; its own are given back.
  void View(std::uint32_t* texels, std::size_t n) {
    own_ = {};
    view_ = texels;
    viewSize_ = n;
  }
  bool Viewing() const { return view_ != nullptr; }

 private:
  void Own() {
    if (!view_) return;
    own_.assign(view_, view_ + viewSize_);
    view_ = nullptr;
    viewSize_ = 0;
  }
  std::vector<std::uint32_t> own_;
  std::uint32_t* view_ = nullptr;
  std::size_t viewSize_ = 0;
};

/// A picture kept on the CPU for drawing into the software frame: B G R A in memory (the frame's
/// own channel order), straight alpha, rows without padding.
struct Texels {
  int width = 0;
  int height = 0;
  TexelStore pixels;
  /// For each texel, what the 2 x 2 block it starts (with its right and lower neighbours) holds:
  /// kClearBlock, kFlatBlock or 0 for anything else. Filled by MapBlocks.
  std::vector<std::uint8_t> blocks;
  static constexpr std::uint8_t kFlatBlock = 1;
  static constexpr std::uint8_t kClearBlock = 2;
  /// The texels of a row that are not clear, as runs from left to right; an opaque run is all
  /// alpha 255. Row y's runs are runs[rowRuns[y]] up to runs[rowRuns[y + 1]]. Filled by MapBlocks.
  struct Run {
    int from = 0, to = 0;
    bool opaque = false;
  };
  std::vector<Run> runs;
  std::vector<int> rowRuns;
  /// Opaque stretches shorter than this stay in the translucent run around them: a copy of a
  /// few texels saves less than starting a new run costs.
  static constexpr int kShortestOpaqueRun = 8;

  /// Fills `blocks` and the runs from `pixels`; the last row and column, which start no block,
  /// get 0.
  void MapBlocks() {
    MapRuns();
    blocks.assign(pixels.size(), 0);
    for (int y = 0; y + 1 < height; ++y)
      for (int x = 0; x + 1 < width; ++x) {
        const std::uint32_t* p = pixels.data() + static_cast<ptrdiff_t>(y) * width + x;
        const std::uint32_t a = p[0], b = p[1], c = p[width], d = p[width + 1];
        std::uint8_t& block = blocks[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        if (((a | b | c | d) >> 24) == 0) block = kClearBlock;
        else if (a == b && a == c && a == d) block = kFlatBlock;
      }
  }

 private:
  void MapRuns() {
    runs.clear();
    rowRuns.assign(static_cast<size_t>(std::max(height, 0)) + 1, 0);
    for (int y = 0; y < height; ++y) {
      const std::uint32_t* row = pixels.data() + static_cast<ptrdiff_t>(y) * width;
      auto alpha = [row](int x) { return row[x] >> 24; };
      for (int x = 0; x < width;) {
        if (alpha(x) == 0) {
          ++x;
          continue;
        }
        // A stretch that is not clear, cut into opaque runs long enough to copy and the rest.
        const int start = x;
        int from = start;
        while (x < width && alpha(x) != 0) {
          if (alpha(x) != 255) {
            ++x;
            continue;
          }
          int end = x;
          while (end < width && alpha(end) == 255) ++end;
          if (end - x >= kShortestOpaqueRun) {
            if (from < x) runs.push_back({from, x, false});
            runs.push_back({x, end, true});
            from = end;
          }
          x = end;
        }
        if (from < x) runs.push_back({from, x, false});
      }
      rowRuns[static_cast<size_t>(y) + 1] = static_cast<int>(runs.size());
    }
  }
};

}  // namespace hm
