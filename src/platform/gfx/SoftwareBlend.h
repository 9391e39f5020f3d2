#pragma once
#include <SDL.h>

#include <cstdint>
#include <limits>

#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texels.h"

namespace hm {

/// Drawing straight into the software renderer's frame (32-bit RGB, B G R X in memory), where
/// SDL's own blending works a pixel at a time. Callers flush SDL's queued drawing first.

/// A rectangle of whole pixels, [x0, x1) by [y0, y1).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  bool operator==(const PixelRect&) const = default;
};

/// The pixels SDL's own fill of `rect` covers in a frame of that size.
PixelRect FillArea(const RectF& rect, int width, int height);
/// A translucent fill of `area` of 32-bit pixels (`pitch` bytes a row), in SDL's arithmetic.
void BlendFillPixels(std::uint8_t* pixels, int pitch, const PixelRect& area, SDL_Color color);
/// Copies `area` of the unpadded `fromWidth`-pixel-wide `from` to the same place in `frame`'s
/// 32-bit pixels, row by row.
void CopyPixelRows(SDL_Surface* frame, const std::uint32_t* from, int fromWidth, const PixelRect& area);
/// A translucent fill of the pixels SDL's own fill of `rect` would cover, in SDL's arithmetic.
/// False, after logging, if the frame cannot be locked.
bool BlendFill(SDL_Surface* frame, const RectF& rect, SDL_Color color);
/// The colour a copy of a texel of one colour (RGBA in memory order) lands in under a tint, as
/// SDL's own copy scales each channel.
SDL_Color TintedTexel(std::uint32_t rgba, SDL_Color tint);

/// How texels are put down: the rectangle SDL's own copy is given, in screen pixels (the texels
/// are its size in whole pixels), turned `rotationDeg` clockwise about its centre, mirrored
/// left-right when `flipX`; bilinear when `smooth`, else nearest. `alpha` scales the texels' own
/// (a fade); `modulated` says the call carried a tint or fade, which SDL blends in exact /255
/// arithmetic instead of its faster >>8 approximation.
struct TexelCopy {
  RectF dst;
  double rotationDeg = 0;
  bool flipX = false;
  bool smooth = true;
  std::uint8_t alpha = 255;
  bool modulated = false;
  /// Turned spans a pixel at a time, as a build without SSE2 draws them even where it is there,
  /// so that the two can be held to each other.
  bool portable = false;
  /// Only the frame's rows [clipTop, clipBottom) are drawn: one band of a frame shared out.
  int clipTop = 0;
  int clipBottom = std::numeric_limits<int>::max();
};

/// Blends texels into the frame where SDL's software turned copy puts them, sampling the same
/// texel positions in the same 16.16 steps (quarter turns and mirrors as exact copies), but row
/// by row over only the span of each row that lands on the picture, with no scratch picture.
void BlendTexels(SDL_Surface* frame, const Texels& texels, const TexelCopy& copy);

}  // namespace hm
