#include "platform/gfx/BackdropCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace hm {

BackdropCache::~BackdropCache() { Destroy(); }

void BackdropCache::Destroy() {
  if (texture) SDL_DestroyTexture(texture);
  texture = nullptr;
  made = {};
}

void BackdropCache::Forget(TextureId id) {
  if (made.id == id) made = {};
}

bool BackdropCache::Make(SDL_Renderer* renderer, const BackdropKey& key, const std::function<bool()>& draw) {
  made = {};
  if (texture) {
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 || w != key.width || h != key.height) {
      SDL_DestroyTexture(texture);
      texture = nullptr;
    }
  }
  if (!texture) {
    // The frame's own opaque format, so that putting it down is a plain row copy.
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, key.width, key.height);
    if (!texture || SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE) != 0) {
      std::fprintf(stderr, "gfx: making the backdrop failed: %s\n", SDL_GetError());
      if (texture) SDL_DestroyTexture(texture);
      texture = nullptr;
      return false;
    }
  }
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  if (SDL_SetRenderTarget(renderer, texture) != 0) {
    std::fprintf(stderr, "gfx: SDL_SetRenderTarget failed: %s\n", SDL_GetError());
    return false;
  }
  const auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  if (SDL_SetRenderDrawColor(renderer, byte(key.under.r), byte(key.under.g), byte(key.under.b), byte(key.under.a)) != 0 ||
      SDL_RenderClear(renderer) != 0) {
    std::fprintf(stderr, "gfx: SDL_RenderClear failed: %s\n", SDL_GetError());
  }
  const bool drawn = draw();
  if (SDL_SetRenderTarget(renderer, previous) != 0) {
    std::fprintf(stderr, "gfx: SDL_SetRenderTarget failed: %s\n", SDL_GetError());
    return false;
  }
  if (drawn) made = key;
  return drawn;
}

bool BackdropCache::Put(SDL_Renderer* renderer) const {
  if (SDL_RenderCopy(renderer, texture, nullptr, nullptr) != 0) {
    std::fprintf(stderr, "gfx: SDL_RenderCopy failed: %s\n", SDL_GetError());
    return false;
  }
  return true;
}

bool BackdropCache::ForEachRepeat(const BackdropKey& key,
                                  const std::function<bool(float cx, float cy, float rotationDeg, bool flipX)>& tile) {
  if (!(key.w >= 1.0f) || !(key.h >= 1.0f)) return true;
  const float left = key.cx - key.w * 0.5f, top = key.cy - key.h * 0.5f;
  auto span = [](float from, float size, int frame) {
    const float first = std::floor(-from / size), last = std::ceil((static_cast<float>(frame) - from) / size) - 1;
    return std::pair{static_cast<int>(std::max(first, -Renderer::kBackdropRepeats)),
                     static_cast<int>(std::min(last, Renderer::kBackdropRepeats))};
  };
  const auto [i0, i1] = span(left, key.w, key.width);
  const auto [j0, j1] = span(top, key.h, key.height);
  bool drawn = true;
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) {
      const bool mirrorX = (i & 1) != 0, mirrorY = (j & 1) != 0;
      // A vertical mirror is a horizontal one turned half a circle.
      drawn &= tile(key.cx + static_cast<float>(i) * key.w, key.cy + static_cast<float>(j) * key.h,
                    mirrorY ? 180.0f : 0.0f, mirrorX != mirrorY);
    }
  return drawn;
}

}  // namespace hm
