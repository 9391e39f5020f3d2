#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/gfx/BandPool.h"
#include "platform/gfx/SoftwareBlend.h"
#include "platform/gfx/Texels.h"

namespace hm {

/// The engine's own drawing into a large software frame, kept back and then done in bands of
/// whole rows on the band pool: each band runs every kept piece in order, cut to its rows. Every
/// piece changes a pixel only from that pixel and its own source, so the frame comes out byte for
/// byte as drawing the pieces one after another does, whichever thread takes which band.
///
/// What a kept piece reads (texels, a backdrop's pixels) must stay as it is until Flush, and
/// anything else that writes the frame (SDL's own drawing, a read, the frame shown) flushes
/// first. A small frame, one that must be locked, or a pool without workers (the browser's) has
/// each piece drawn at once, as before.
class FrameBands final {
 public:
  static constexpr long long kBandedArea = BandPool::kBandedArea;
  /// Bands per thread: the threads take bands as they finish one, so that a band crowded with
  /// sprites does not hold the others up.
  static constexpr int kBandsPerThread = 4;

  /// The pool the bands are shared with (the shared one unless a test gives its own).
  void UseBands(BandPool& pool) { bandPool = &pool; }
  /// True when pieces drawn into `frame` are kept for bands.
  bool Keeps(const SDL_Surface* frame) const;

  /// BlendTexels; `texels` must outlive the next Flush.
  void Blend(SDL_Surface* frame, const Texels& texels, const TexelCopy& copy);
  /// BlendFillPixels over `area` of the frame.
  void Fill(SDL_Surface* frame, const PixelRect& area, SDL_Color color);
  /// Copies `area` of `from` (`fromWidth` pixels a row, no padding, as large as the frame) into
  /// the frame; `from` must stay as it is until the next Flush.
  void Copy(SDL_Surface* frame, const std::uint32_t* from, int fromWidth, const PixelRect& area);
  /// Draws every kept piece, in bands; returns once all are in the frame.
  void Flush();

 private:
  struct Piece {
    enum class Kind : std::uint8_t { Blend, Fill, Copy } kind = Kind::Blend;
    /// The rows the piece may reach, [top, bottom): bands outside skip it.
    int top = 0, bottom = 0;
    const Texels* texels = nullptr;
    TexelCopy copy;
    PixelRect area;
    SDL_Color color{0, 0, 0, 0};
    const std::uint32_t* from = nullptr;
    int fromWidth = 0;
  };
  /// Puts a piece, cut to rows [top, bottom), into `to`.
  static void Draw(SDL_Surface* to, const Piece& piece, int top, int bottom);
  /// Keeps a piece for `frame`, flushing first if the pieces kept are for another.
  void Keep(SDL_Surface* frame, const Piece& piece);

  BandPool* bandPool = &BandPool::Shared();
  SDL_Surface* frame = nullptr;
  std::vector<Piece> pieces;
};

}  // namespace hm
