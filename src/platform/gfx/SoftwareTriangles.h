#pragma once
#include <SDL.h>

#include <vector>

namespace hm {

/// SDL 2's software rasteriser steps texel positions in 32-bit integers: once a textured
/// triangle's doubled area (in half pixels) times its texture's width passes 2^31, the
/// position wraps and the blit reads outside the texture, which crashes on large screens
/// (a 1381-pixel caption is enough). Splits a triangle into quarters at its edge midpoints,
/// again and again, until every piece is safely below that, and appends the pieces to `out`,
/// three vertices each, with colours and texture coordinates interpolated.
void AppendSoftwareSafe(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int textureWidth,
                        int textureHeight, std::vector<SDL_Vertex>& out);

/// True when the software rasteriser can draw this triangle of a w x h texture in one piece.
bool SoftwareSafe(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int textureWidth,
                  int textureHeight);

}  // namespace hm
