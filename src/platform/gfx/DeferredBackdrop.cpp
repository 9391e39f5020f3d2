#include "platform/gfx/DeferredBackdrop.h"

#include <algorithm>
#include <cstring>

namespace hm {

void DeferredBackdrop::Start(SDL_Surface* frame, const std::vector<std::uint32_t>& pixels, std::uint64_t baseVersion) {
  base = nullptr;
  const int w = frame->w, h = frame->h;
  if (w <= 0 || h <= 0 || pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return;
  base = &pixels;
  width = w;
  height = h;
  version = baseVersion;
  tilesAcross = (w + kTile - 1) / kTile;
  tilesDown = (h + kTile - 1) / kTile;
  fills.clear();
  // Unless the frame before had fills over a good part of it (a dimmer, a panel), the drawing
  // reaches most tiles anyway (play): one copy of whole rows beats tiles put down one by one.
  // The fills are still noted, so that the next frame can defer.
  long long covered = 0;
  for (const NotedFill& f : lastFills)
    covered += static_cast<long long>(f.area.x1 - f.area.x0) * static_cast<long long>(f.area.y1 - f.area.y0);
  const bool defer = covered * kDeferAbove >= static_cast<long long>(w) * h;
  reached.assign(static_cast<size_t>(tilesAcross) * static_cast<size_t>(tilesDown), defer ? 0 : 1);
  if (!defer) CopyRows(frame, pixels, 0, 0, w, h);
}

void DeferredBackdrop::Reset() {
  Land();
  base = nullptr;
  lastFills.clear();
  withFills.clear();
  withFills.shrink_to_fit();
  withFillsMadeFrom.clear();
  withFillsHeld = false;
}

PixelRect DeferredBackdrop::TileRect(int tx, int ty) const {
  return {tx * kTile, ty * kTile, std::min((tx + 1) * kTile, width), std::min((ty + 1) * kTile, height)};
}

void DeferredBackdrop::CopyRows(SDL_Surface* frame, const std::vector<std::uint32_t>& from, int x0, int y0, int x1,
                                int y1) const {
  if (bands) {
    bands->Copy(frame, from.data(), width, {x0, y0, x1, y1});
    return;
  }
  CopyPixelRows(frame, from.data(), width, {x0, y0, x1, y1});
}

void DeferredBackdrop::FillRows(SDL_Surface* frame, const PixelRect& area, SDL_Color color) const {
  if (bands)
    bands->Fill(frame, area, color);
  else
    BlendFillPixels(static_cast<std::uint8_t*>(frame->pixels), frame->pitch, area, color);
}

void DeferredBackdrop::PutTiles(SDL_Surface* frame, int tx0, int tx1, int ty, bool fromKept) {
  const size_t at = static_cast<size_t>(ty) * static_cast<size_t>(tilesAcross);
  std::fill(reached.begin() + static_cast<ptrdiff_t>(at) + tx0, reached.begin() + static_cast<ptrdiff_t>(at) + tx1, 1);
  const PixelRect first = TileRect(tx0, ty), last = TileRect(tx1 - 1, ty);
  const PixelRect run{first.x0, first.y0, last.x1, first.y1};
  if (fromKept) {
    CopyRows(frame, withFills, run.x0, run.y0, run.x1, run.y1);
    return;
  }
  CopyRows(frame, *base, run.x0, run.y0, run.x1, run.y1);
  for (const NotedFill& f : fills) {
    const PixelRect part{std::max(run.x0, f.area.x0), std::max(run.y0, f.area.y0), std::min(run.x1, f.area.x1),
                         std::min(run.y1, f.area.y1)};
    FillRows(frame, part, f.color);
  }
}

bool DeferredBackdrop::KeptHasAllFills() const {
  return withFillsHeld && withFillsVersion == version && withFillsMadeFrom == fills;
}

void DeferredBackdrop::Reach(SDL_Surface* frame, const PixelRect& area) {
  if (!base) return;
  if (frame->w != width || frame->h != height) {
    Drop();
    return;
  }
  const int tx0 = std::max(area.x0, 0) / kTile, ty0 = std::max(area.y0, 0) / kTile;
  const int tx1 = std::min((std::min(area.x1, width) + kTile - 1) / kTile, tilesAcross);
  const int ty1 = std::min((std::min(area.y1, height) + kTile - 1) / kTile, tilesDown);
  // Drawing over the last of the fills (the labels on a panel) finds them all in the kept copy.
  const bool fromKept = !fills.empty() && KeptHasAllFills();
  // Along each band of tiles, the runs not reached yet, one copy of rows each.
  for (int ty = ty0; ty < ty1; ++ty) {
    const size_t at = static_cast<size_t>(ty) * static_cast<size_t>(tilesAcross);
    for (int tx = tx0; tx < tx1;) {
      if (reached[at + static_cast<size_t>(tx)]) {
        ++tx;
        continue;
      }
      int end = tx;
      while (end < tx1 && !reached[at + static_cast<size_t>(end)]) ++end;
      PutTiles(frame, tx, end, ty, fromKept);
      tx = end;
    }
  }
}

void DeferredBackdrop::Fill(SDL_Surface* frame, const PixelRect& area, SDL_Color color) {
  if (!base || area.Empty()) return;
  if (frame->w != width || frame->h != height) {
    Drop();
    return;
  }
  if (fills.size() >= kMostFills) {
    // Too many to note: the whole backdrop goes down and the fills blend as they come.
    Reach(frame, {0, 0, width, height});
    FillRows(frame, area, color);
    return;
  }
  const int tx0 = area.x0 / kTile, ty0 = area.y0 / kTile;
  const int tx1 = (area.x1 + kTile - 1) / kTile, ty1 = (area.y1 + kTile - 1) / kTile;
  // Reached tiles, a band of tile rows at a time, blended in runs along each band.
  for (int ty = ty0; ty < ty1; ++ty) {
    for (int tx = tx0; tx < tx1;) {
      const size_t at = static_cast<size_t>(ty) * static_cast<size_t>(tilesAcross);
      if (!reached[at + static_cast<size_t>(tx)]) {
        ++tx;
        continue;
      }
      int end = tx;
      while (end < tx1 && reached[at + static_cast<size_t>(end)]) ++end;
      const PixelRect run = TileRect(tx, ty), last = TileRect(end - 1, ty);
      FillRows(frame,
               {std::max(run.x0, area.x0), std::max(run.y0, area.y0), std::min(last.x1, area.x1),
                std::min(run.y1, area.y1)},
               color);
      tx = end;
    }
  }
  fills.push_back({area, color});
}

void DeferredBackdrop::Finish(SDL_Surface* frame) {
  if (!base) return;
  if (frame->w != width || frame->h != height) {
    Drop();
    return;
  }
  const bool allReached = std::find(reached.begin(), reached.end(), 0) == reached.end();
  const std::vector<std::uint32_t>* from = fills.empty() || allReached ? base : nullptr;
  if (!from && KeptHasAllFills()) from = &withFills;
  if (!from && lastVersion == version && lastFills == fills) {
    // The same fills over the same backdrop as the frame before: keep the backdrop with them in.
    Land();
    withFills = *base;
    for (const NotedFill& f : fills)
      BlendFillPixels(reinterpret_cast<std::uint8_t*>(withFills.data()), width * 4, f.area, f.color);
    withFillsMadeFrom = fills;
    withFillsVersion = version;
    withFillsHeld = true;
    from = &withFills;
  }
  if (from == &withFills) ++framesFromKept;
  for (int ty = 0; ty < tilesDown; ++ty) {
    const size_t at = static_cast<size_t>(ty) * static_cast<size_t>(tilesAcross);
    for (int tx = 0; tx < tilesAcross;) {
      if (reached[at + static_cast<size_t>(tx)]) {
        ++tx;
        continue;
      }
      int end = tx;
      while (end < tilesAcross && !reached[at + static_cast<size_t>(end)]) ++end;
      if (from) {
        const PixelRect run = TileRect(tx, ty), last = TileRect(end - 1, ty);
        CopyRows(frame, *from, run.x0, run.y0, last.x1, run.y1);
      } else {
        PutTiles(frame, tx, end, ty, false);
      }
      tx = end;
    }
  }
  lastFills = fills;
  lastVersion = version;
  base = nullptr;
}

}  // namespace hm
