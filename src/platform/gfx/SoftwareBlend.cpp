#include "platform/gfx/SoftwareBlend.h"

#include <algorithm>
#include <cstdio>

namespace hm {

bool BlendFill(SDL_Surface* frame, const RectF& rect, SDL_Color c) {
  // Where SDL's own fill of a float rectangle lands.
  const int x0 = std::max(static_cast<int>(rect.x), 0), y0 = std::max(static_cast<int>(rect.y), 0);
  const int x1 = std::min(static_cast<int>(rect.x) + std::max(static_cast<int>(rect.w), 1), frame->w);
  const int y1 = std::min(static_cast<int>(rect.y) + std::max(static_cast<int>(rect.h), 1), frame->h);
  if (x1 <= x0 || y1 <= y0) return true;
  if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0) {
    std::fprintf(stderr, "gfx: blending a fill failed: %s\n", SDL_GetError());
    return false;
  }
  // Each channel on its own 16-bit lane, sixteen bytes at a time: SSE2 and NEON multiply eight
  // such lanes in one instruction. (t + 1 + (t >> 8)) >> 8 is exactly t / 255 as SDL rounds it,
  // and stays within 16 bits. Bytes are B, G, R, X in memory; X ends at 0 as SDL leaves it.
  const std::uint16_t keep = static_cast<std::uint16_t>(255u - c.a);
  const std::uint8_t channelAdd[4] = {static_cast<std::uint8_t>(c.b * c.a / 255u),
                                      static_cast<std::uint8_t>(c.g * c.a / 255u),
                                      static_cast<std::uint8_t>(c.r * c.a / 255u), 0};
  std::uint16_t keeps[16];
  std::uint8_t adds[16];
  for (int i = 0; i < 16; ++i) {
    keeps[i] = (i & 3) == 3 ? 0 : keep;
    adds[i] = channelAdd[i & 3];
  }
  auto blend = [](std::uint8_t v, std::uint16_t k, std::uint8_t a) {
    const std::uint16_t t = static_cast<std::uint16_t>(v * k);
    return static_cast<std::uint8_t>(((t + 1 + (t >> 8)) >> 8) + a);
  };
  const int bytes = (x1 - x0) * 4;
  for (int y = y0; y < y1; ++y) {
    std::uint8_t* row = static_cast<Uint8*>(frame->pixels) + y * frame->pitch + x0 * 4;
    int i = 0;
    for (; i + 16 <= bytes; i += 16)
      for (int j = 0; j < 16; ++j) row[i + j] = blend(row[i + j], keeps[j], adds[j]);
    for (; i < bytes; ++i) row[i] = blend(row[i], keeps[i & 15], adds[i & 15]);
  }
  if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
  return true;
}

SDL_Color TintedTexel(std::uint32_t rgba, SDL_Color tint) {
  const Uint8* t = reinterpret_cast<const Uint8*>(&rgba);
  return {static_cast<Uint8>(t[0] * tint.r / 255), static_cast<Uint8>(t[1] * tint.g / 255),
          static_cast<Uint8>(t[2] * tint.b / 255), static_cast<Uint8>(t[3] * tint.a / 255)};
}

}  // namespace hm
