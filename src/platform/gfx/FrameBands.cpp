/*
 * Turns each drawing call into a Piece with the rows it can touch, and either draws it on the spot
 * or queues it, depending on Keeps. Keep is the one way into the queue and holds pieces for a
 * single frame at a time. Flush then lets the pool's threads claim bands of that frame and run the
 * queue over each through Draw, which cuts a piece to the band's rows.
 */
#include "platform/gfx/FrameBands.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace hm {

bool FrameBands::Keeps(const SDL_Surface* to) const {
  return to && to->format && to->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(to) && bandPool->Bands() > 1 &&
         static_cast<long long>(to->w) * to->h >= kBandedArea;
}

void FrameBands::Keep(SDL_Surface* to, const Piece& piece) {
  // The queue has one target, so another frame's pieces are drawn first. Flush resets the target,
  // hence the assignment after it.
  if (to != frame) {
    Flush();
    frame = to;
  }
  const int top = std::max(piece.top, 0), bottom = std::min(piece.bottom, to->h);
  if (top >= bottom) return;
  pieces.push_back(piece);
  pieces.back().top = top;
  pieces.back().bottom = bottom;
}

void FrameBands::Blend(SDL_Surface* to, const Texels& texels, const TexelCopy& copy) {
  if (!Keeps(to)) {
    BlendTexels(to, texels, copy);
    return;
  }
  Piece piece;
  piece.kind = Piece::Kind::Blend;
  piece.texels = &texels;
  piece.copy = copy;
  // As far as the picture's corners can reach, turned about the centre of the rectangle SDL
  // puts down from the whole pixel it starts in; a row or two more either way does no harm.
  const float reach = 0.5f * std::hypot(static_cast<float>(texels.width), static_cast<float>(texels.height)) + 2.0f;
  const float centre = static_cast<float>(static_cast<int>(copy.dst.y)) + copy.dst.h * 0.5f;
  // The clamp comes before the cast because converting a float beyond int's range is undefined.
  piece.top = static_cast<int>(std::clamp(std::floor(centre - reach), -1e6f, 1e6f)) - 1;
  piece.bottom = static_cast<int>(std::clamp(std::ceil(centre + reach), -1e6f, 1e6f)) + 1;
  Keep(to, piece);
}

void FrameBands::Fill(SDL_Surface* to, const PixelRect& area, SDL_Color color) {
  if (area.Empty()) return;
  if (!Keeps(to)) {
    BlendFillPixels(static_cast<std::uint8_t*>(to->pixels), to->pitch, area, color);
    return;
  }
  Piece piece;
  piece.kind = Piece::Kind::Fill;
  piece.area = area;
  piece.color = color;
  piece.top = area.y0;
  piece.bottom = area.y1;
  Keep(to, piece);
}

void FrameBands::Copy(SDL_Surface* to, const std::uint32_t* from, int fromWidth, const PixelRect& area) {
  if (area.Empty()) return;
  Piece piece;
  piece.kind = Piece::Kind::Copy;
  piece.area = area;
  piece.from = from;
  piece.fromWidth = fromWidth;
  piece.top = area.y0;
  piece.bottom = area.y1;
  if (!Keeps(to)) {
    Draw(to, piece, area.y0, area.y1);
    return;
  }
  Keep(to, piece);
}

void FrameBands::Draw(SDL_Surface* to, const Piece& piece, int top, int bottom) {
  switch (piece.kind) {
    case Piece::Kind::Blend: {
      // Changed in a local copy, since several threads may be drawing the same piece for different
      // bands.
      TexelCopy copy = piece.copy;
      copy.clipTop = top;
      copy.clipBottom = bottom;
      BlendTexels(to, *piece.texels, copy);
      break;
    }
    case Piece::Kind::Fill: {
      PixelRect area = piece.area;
      area.y0 = std::max(area.y0, top);
      area.y1 = std::min(area.y1, bottom);
      BlendFillPixels(static_cast<std::uint8_t*>(to->pixels), to->pitch, area, piece.color);
      break;
    }
    case Piece::Kind::Copy: {
      PixelRect area = piece.area;
      area.y0 = std::max(area.y0, top);
      area.y1 = std::min(area.y1, bottom);
      CopyPixelRows(to, piece.from, piece.fromWidth, area);
      break;
    }
  }
}

void FrameBands::Flush() {
  // The frame can be set with nothing queued, when Keep dropped a piece that lay wholly off it.
  if (pieces.empty()) {
    frame = nullptr;
    return;
  }
  const int height = frame->h;
  const int bands = bandPool->Bands() * kBandsPerThread;
  // Only hands out band numbers, each once, so relaxed order is enough.
  std::atomic<int> next{0};
  bandPool->Run([&](int) {
    for (int band = next.fetch_add(1, std::memory_order_relaxed); band < bands;
         band = next.fetch_add(1, std::memory_order_relaxed)) {
      // Neighbouring bands compute their shared edge alike, so no row is missed or blended twice:
      // 1080 rows in 16 bands give 0..67, 67..135 and so on.
      const int top = height * band / bands, bottom = height * (band + 1) / bands;
      for (const Piece& piece : pieces)
        if (piece.top < bottom && piece.bottom > top)
          Draw(frame, piece, std::max(top, piece.top), std::min(bottom, piece.bottom));
    }
  });
  pieces.clear();
  frame = nullptr;
}

}  // namespace hm
