#pragma once
#include <SDL.h>

#include <cstdint>

#include "platform/gfx/Renderer.h"

namespace hm {

/// Drawing straight into the software renderer's frame (32-bit RGB, B G R X in memory), where
/// SDL's own blending works a pixel at a time. Callers flush SDL's queued drawing first.

/// A translucent fill of the pixels SDL's own fill of `rect` would cover, in SDL's arithmetic.
/// False, after logging, if the frame cannot be locked.
bool BlendFill(SDL_Surface* frame, const RectF& rect, SDL_Color color);
/// The colour a copy of a texel of one colour (RGBA in memory order) lands in under a tint, as
/// SDL's own copy scales each channel.
SDL_Color TintedTexel(std::uint32_t rgba, SDL_Color tint);

}  // namespace hm
