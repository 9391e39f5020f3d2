#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/gfx/FrameBands.h"
#include "platform/gfx/SoftwareBlend.h"

namespace hm {

/// The kept backdrop of a software frame, put down a tile at a time as drawing reaches each tile
/// rather than all at once. A translucent fill over tiles the drawing has not reached yet (a
/// dimmer over the whole screen, a panel) is only noted for them: when the frame ends they get
/// the backdrop with the fills in it, from a copy of exactly that kept once the same fills repeat
/// from frame to frame. A settled screen under a dimmer then costs one frame copy instead of a
/// copy and a blend of every pixel, and looks exactly the same: every pixel goes through the same
/// blends in the same order.
///
/// The owner calls Reach before anything else writes into the frame (its own blending or SDL's
/// queued drawing), Fill for translucent fills, and Finish before the frame is read or shown.
class DeferredBackdrop final {
 public:
  static constexpr int kTile = 32;
  /// More fills than this in one frame and every tile is put down at once.
  static constexpr size_t kMostFills = 16;
  /// A frame defers its backdrop when the fills of the frame before covered at least one part
  /// in this many of it.
  static constexpr long long kDeferAbove = 4;

  /// Starts a frame whose backdrop is `base` (as many pixels as the frame, rows without
  /// padding); `version` changes whenever the base's pixels do. The frame's pixels are left as
  /// they are until reached, unless the fills of the frame before covered less than a
  /// kDeferAbove-th of it: then the whole backdrop goes down at once.
  void Start(SDL_Surface* frame, const std::vector<std::uint32_t>& base, std::uint64_t version);
  /// True between Start and Finish or Drop.
  bool Active() const { return base != nullptr; }
  /// Puts the backdrop, with the fills noted so far, into every tile of `area` not yet reached.
  void Reach(SDL_Surface* frame, const PixelRect& area);
  /// A translucent fill of `area`: blended into the tiles reached, noted for the others.
  void Fill(SDL_Surface* frame, const PixelRect& area, SDL_Color color);
  /// Puts the backdrop, with the fills, into every tile not reached; the frame is then whole.
  void Finish(SDL_Surface* frame);
  /// Forgets the frame without writing it: it was drawn over whole (a clear) or is gone.
  void Drop() { base = nullptr; }
  /// Forgets the kept copy with fills too.
  void Reset();
  /// Puts the backdrop and the fills into the frame through `bands`, which may keep them for
  /// drawing in bands; null draws them at once.
  void DrawThrough(FrameBands* frameBands) { bands = frameBands; }

  /// How many frames ended with every unreached tile taken from the kept copy with the fills
  /// in it, for tests.
  int FramesFromKeptFills() const { return framesFromKept; }

 private:
  struct NotedFill {
    PixelRect area;
    SDL_Color color{0, 0, 0, 0};
    bool operator==(const NotedFill& o) const {
      return area == o.area && color.r == o.color.r && color.g == o.color.g && color.b == o.color.b &&
             color.a == o.color.a;
    }
  };
  /// Writes tiles [tx0, tx1) of band ty from the base and the noted fills, or from the kept copy
  /// with fills when `fromKept` (which holds all the fills noted so far).
  void PutTiles(SDL_Surface* frame, int tx0, int tx1, int ty, bool fromKept);
  bool KeptHasAllFills() const;
  /// Copies the rows of [x0, x1) x [y0, y1) from `from` (rows without padding) into the frame.
  void CopyRows(SDL_Surface* frame, const std::vector<std::uint32_t>& from, int x0, int y0, int x1, int y1) const;
  /// A translucent fill of `area` of the frame.
  void FillRows(SDL_Surface* frame, const PixelRect& area, SDL_Color color) const;
  /// Before the kept copy with fills changes: what was kept to be copied from it lands first.
  void Land() const {
    if (bands) bands->Flush();
  }
  PixelRect TileRect(int tx, int ty) const;

  const std::vector<std::uint32_t>* base = nullptr;
  int width = 0, height = 0, tilesAcross = 0, tilesDown = 0;
  std::uint64_t version = 0;
  std::vector<std::uint8_t> reached;
  std::vector<NotedFill> fills;
  /// The fills of the latest finished frame, and the base with fills kept once they repeated.
  std::vector<NotedFill> lastFills;
  std::uint64_t lastVersion = 0;
  std::vector<std::uint32_t> withFills;
  std::vector<NotedFill> withFillsMadeFrom;
  std::uint64_t withFillsVersion = 0;
  bool withFillsHeld = false;
  int framesFromKept = 0;
  FrameBands* bands = nullptr;
};

}  // namespace hm
