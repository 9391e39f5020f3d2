#include "platform/gfx/BackdropCache.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/gfx/SoftwareBlend.h"
#include "platform/gfx/SoftwareStretch.h"
#include "platform/core/Log.h"

namespace hm {

BackdropCache::~BackdropCache() { Destroy(); }

// The version moves on so that a user of Pixels notices the loss. The picture and board texels
// stay, as they do not depend on the renderer.
void BackdropCache::Destroy() {
  if (texture) SDL_DestroyTexture(texture);
  texture = nullptr;
  made = {};
  pixelsHeld = false;
  ++version;
}

// Three results can stem from one texture: the copy, the tinted board and the raw texels. Each is
// checked by itself, since they may come from different pictures. The target texture stays
// allocated for the next copy.
void BackdropCache::Forget(TextureId id) {
  if (made.id == id) {
    made = {};
    pixelsHeld = false;
    ++version;
  }
  if (boardId == id) boardId = 0;
  if (pictureId == id) pictureId = 0;
}

// Asking also records, so call it once per frame: a second call with the same key would answer
// true at once.
bool BackdropCache::Settled(const BackdropKey& key) {
  const bool same = key == previous;
  previous = key;
  return same;
}

namespace {

/// The picture tinted and laid over the clear colour, as the copy is drawn: opaque texels.
void LayOver(const Texels& picture, Color tint, Color under, Texels& out) {
  auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  const std::uint32_t tr = byte(tint.r), tg = byte(tint.g), tb = byte(tint.b), ta = byte(tint.a);
  const std::uint32_t ur = byte(under.r), ug = byte(under.g), ub = byte(under.b);
  out.width = picture.width;
  out.height = picture.height;
  out.pixels.resize(picture.pixels.size());
  // One translucent texel, or a tint alpha below 255, sends the whole picture down the slower
  // path.
  const bool opaque = ta == 255 && std::all_of(picture.pixels.begin(), picture.pixels.end(),
                                                [](std::uint32_t t) { return (t >> 24) == 255; });
  if (opaque) {
    // A board's usual case: nothing shows through, and each channel's tint is looked up.
    std::array<std::uint32_t, 256> red, green, blue;
    // Entries are already shifted into their channel's place. With a red tint of 128, c = 200
    // gives 200 * 128 / 255 = 100, stored as 100 << 16.
    for (std::uint32_t c = 0; c < 256; ++c) {
      red[c] = (c * tr / 255) << 16;
      green[c] = (c * tg / 255) << 8;
      blue[c] = c * tb / 255;
    }
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
      const std::uint32_t t = picture.pixels[i];
      out.pixels[i] = 0xff000000u | red[(t >> 16) & 0xff] | green[(t >> 8) & 0xff] | blue[t & 0xff];
    }
    return;
  }
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const std::uint32_t t = picture.pixels[i];
    // The two weights add up to 255, so the truncated products cannot sum past 255 and carry into
    // the next channel. At a = 128 and keep = 127, red 200 over 50 gives 100 + 24 = 124.
    const std::uint32_t a = (t >> 24) * ta / 255, keep = 255 - a;
    const std::uint32_t r = ((t >> 16) & 0xff) * tr / 255, g = ((t >> 8) & 0xff) * tg / 255, b = (t & 0xff) * tb / 255;
    out.pixels[i] = 0xff000000u | (r * a / 255 + ur * keep / 255) << 16 | (g * a / 255 + ug * keep / 255) << 8 |
                    (b * a / 255 + ub * keep / 255);
  }
}

}  // namespace

bool BackdropCache::DrawStraight(SDL_Surface* frame, const BackdropKey& key, bool smooth,
                                 const std::function<bool(Texels&)>& texels) {
  if (key.sliced || !frame || !frame->format || frame->format->BytesPerPixel != 4) return false;
  if (boardId != key.id || !(boardColor == key.color) || !(boardUnder == key.under)) {
    boardId = 0;
    // Reading a board back takes milliseconds; another tint of it (the menu's dimmed board, then
    // play's) only lays it over again.
    if (pictureId != key.id) {
      pictureId = 0;
      if (!texels(picture) || picture.width < 1 || picture.height < 1) return false;
      pictureId = key.id;
    }
    LayOver(picture, key.color, key.under, board);
    boardId = key.id;
    boardColor = key.color;
    boardUnder = key.under;
  }
  if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0) {
    Warn("gfx: locking the frame failed: %s", SDL_GetError());
    return false;
  }
  const int bw = board.width, bh = board.height;
  ForEachRepeat(key, [&](float cx, float cy, float tileW, float tileH, float rotationDeg, bool flipX) {
    // The repeat's edges are whole pixels, shared with its neighbours.
    const int x0 = static_cast<int>(std::lround(cx - tileW * 0.5f)), y0 = static_cast<int>(std::lround(cy - tileH * 0.5f));
    const int w = static_cast<int>(std::lround(tileW)), h = static_cast<int>(std::lround(tileH));
    const bool mirrorY = rotationDeg != 0.0f, mirrorX = flipX != mirrorY;
    const int left = std::max(x0, 0), right = std::min(x0 + w, frame->w);
    const int top = std::max(y0, 0), bottom = std::min(y0 + h, frame->h);
    if (left >= right || top >= bottom) return true;
    const StretchSampler across(bw, w, smooth), down(bh, h, smooth);
    // The columns of the picture this repeat reads.
    int firstColumn = bw, lastColumn = 0;
    for (const int x : {left, right - 1}) {
      int index = 0, weight = 0;
      across.At(mirrorX ? x0 + w - 1 - x : x - x0, index, weight);
      firstColumn = std::min(firstColumn, index);
      lastColumn = std::max(lastColumn, std::min(index + 1, bw - 1));
    }
    samples.resize(static_cast<size_t>(right - left));
    for (int x = left; x < right; ++x) {
      int index = 0, weight = 0;
      across.At(mirrorX ? x0 + w - 1 - x : x - x0, index, weight);
      samples[static_cast<size_t>(x - left)] = static_cast<std::uint32_t>(index) << 8 | static_cast<std::uint32_t>(weight);
    }
    StretchLanes(samples.data(), right - left, lanes);
    // One row of the picture between two of its rows, then each pixel between two of its columns;
    // every row on its own, so that a large frame's rows can be shared out in bands.
    auto drawRows = [&](std::vector<std::uint32_t>& column, int from, int to) {
      column.resize(static_cast<size_t>(bw) + 1);
      for (int y = from; y < to; ++y) {
        int row = 0, rowWeight = 0;
        down.At(mirrorY ? y0 + h - 1 - y : y - y0, row, rowWeight);
        const std::uint32_t* upper = board.pixels.data() + static_cast<ptrdiff_t>(row) * bw;
        const std::uint32_t* lower = bh > 1 ? upper + bw : upper;
        std::uint32_t* mixed = column.data();
        if (rowWeight == 0) {
          std::copy(upper + firstColumn, upper + lastColumn + 1, mixed + firstColumn);
        } else {
          StretchMixRows(upper + firstColumn, lower + firstColumn, static_cast<std::uint32_t>(rowWeight),
                         mixed + firstColumn, lastColumn + 1 - firstColumn);
        }
        // A one-texel-wide picture mixes its only column with itself.
        mixed[lastColumn + 1] = mixed[lastColumn];
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(frame->pixels) +
                                                     static_cast<ptrdiff_t>(y) * frame->pitch) + left;
        StretchMixLanes(mixed, samples.data(), lanes.data(), out, right - left);
      }
    };
    const long long area = static_cast<long long>(right - left) * (bottom - top);
    const int bands = area >= kBandedArea ? bandPool->Bands() : 1;
    columns.resize(static_cast<size_t>(bands));
    if (bands == 1) {
      drawRows(columns[0], top, bottom);
    } else {
      bandPool->Run([&](int band) {
        drawRows(columns[static_cast<size_t>(band)], top + (bottom - top) * band / bands,
                 top + (bottom - top) * (band + 1) / bands);
      });
    }
    return true;
  });
  if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
  return true;
}

bool BackdropCache::Keep(SDL_Renderer* renderer, SDL_Surface* frame, const BackdropKey& key) {
  made = {};
  pixelsHeld = false;
  ++version;
  if (frame->w == key.width && frame->h == key.height && frame->format->BytesPerPixel == 4) {
    // Held on the CPU only: a frame-sized texture beside it would be the same pixels again (33 MB
    // at 4K), which nothing reads while the pixels are here.
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
    pixels.resize(static_cast<size_t>(frame->w) * static_cast<size_t>(frame->h));
    for (int y = 0; y < frame->h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(frame->pixels) +
                                                               static_cast<ptrdiff_t>(y) * frame->pitch);
      std::copy(row, row + frame->w, pixels.data() + static_cast<ptrdiff_t>(y) * frame->w);
    }
    pixelsHeld = true;
    made = key;
    return true;
  }
  if (!Target(renderer, key)) return false;
  if (SDL_UpdateTexture(texture, nullptr, frame->pixels, frame->pitch) != 0) {
    Warn("gfx: keeping the backdrop failed: %s", SDL_GetError());
    return false;
  }
  made = key;
  return true;
}

bool BackdropCache::Target(SDL_Renderer* renderer, const BackdropKey& key) {
  if (texture) {
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 || w != key.width || h != key.height) {
      SDL_DestroyTexture(texture);
      texture = nullptr;
    }
  }
  if (texture) return true;
  // The frame's own opaque format, so that putting it down is a plain row copy.
  texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, key.width, key.height);
  if (!texture || SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE) != 0) {
    Warn("gfx: making the backdrop failed: %s", SDL_GetError());
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
    return false;
  }
  return true;
}

bool BackdropCache::Make(SDL_Renderer* renderer, const BackdropKey& key, const std::function<bool()>& draw) {
  made = {};
  pixelsHeld = false;
  ++version;
  if (!Target(renderer, key)) return false;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  if (SDL_SetRenderTarget(renderer, texture) != 0) {
    Warn("gfx: SDL_SetRenderTarget failed: %s", SDL_GetError());
    return false;
  }
  const auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  if (SDL_SetRenderDrawColor(renderer, byte(key.under.r), byte(key.under.g), byte(key.under.b), byte(key.under.a)) != 0 ||
      SDL_RenderClear(renderer) != 0) {
    Warn("gfx: SDL_RenderClear failed: %s", SDL_GetError());
  }
  const bool drawn = draw();
  if (SDL_SetRenderTarget(renderer, previous) != 0) {
    Warn("gfx: SDL_SetRenderTarget failed: %s", SDL_GetError());
    return false;
  }
  if (drawn) made = key;
  return drawn;
}

bool BackdropCache::Put(SDL_Renderer* renderer, SDL_Surface* frame) const {
  if (texture) {
    if (SDL_RenderCopy(renderer, texture, nullptr, nullptr) != 0) {
      Warn("gfx: SDL_RenderCopy failed: %s", SDL_GetError());
      return false;
    }
    return true;
  }
  if (!pixelsHeld || !frame || frame->w != made.width || frame->h != made.height ||
      frame->format->BytesPerPixel != 4)
    return false;
  // Straight into the frame, after whatever was queued before it.
  if (SDL_RenderFlush(renderer) != 0 || (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0)) {
    Warn("gfx: putting the backdrop down failed: %s", SDL_GetError());
    return false;
  }
  CopyPixelRows(frame, pixels.data(), frame->w, {0, 0, frame->w, frame->h});
  if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
  return true;
}

bool BackdropCache::Covers(const BackdropKey& key) {
  // The repeats lie edge to edge on whole pixels: their outer edges are all there is to check.
  int left = key.width, top = key.height, right = 0, bottom = 0;
  bool any = false;
  ForEachRepeat(key, [&](float cx, float cy, float tileW, float tileH, float, bool) {
    const int x0 = static_cast<int>(std::lround(cx - tileW * 0.5f)), y0 = static_cast<int>(std::lround(cy - tileH * 0.5f));
    const int w = static_cast<int>(std::lround(tileW)), h = static_cast<int>(std::lround(tileH));
    left = std::min(left, x0);
    top = std::min(top, y0);
    right = std::max(right, x0 + w);
    bottom = std::max(bottom, y0 + h);
    any = true;
    return true;
  });
  return any && left <= 0 && top <= 0 && right >= key.width && bottom >= key.height;
}

bool BackdropCache::ForEachRepeat(const BackdropKey& key,
                                  const std::function<bool(float cx, float cy, float w, float h, float rotationDeg,
                                                           bool flipX)>& tile) {
  // Written as negations so that NaN is refused too. A size below one would truncate to zero and
  // be divided by in `span`.
  if (!(key.w >= 1.0f) || !(key.h >= 1.0f)) return true;
  // Every repeat lies on whole pixels, the picture itself where a plain copy puts it (SDL cuts
  // a copy's corner and size to whole pixels), its neighbours edge to edge with it: copies at
  // float places would each be cut on their own, and a row or column between two could stay
  // the clear colour.
  const auto whole = [](float v) { return static_cast<float>(static_cast<int>(v)); };
  const float left = whole(key.cx - key.w * 0.5f), top = whole(key.cy - key.h * 0.5f);
  const float w = whole(key.w), h = whole(key.h);
  // First and last repeat touching the frame along one axis. From 100 with size 400 in a frame of
  // 1000: floor(-0.25) = -1 and ceil(2.25) - 1 = 2, covering -300 to 1300. A picture beyond the
  // clamp's reach yields an empty range and no calls.
  auto span = [](float from, float size, int frame) {
    const float first = std::floor(-from / size), last = std::ceil((static_cast<float>(frame) - from) / size) - 1;
    return std::pair{static_cast<int>(std::max(first, -Renderer::kBackdropRepeats)),
                     static_cast<int>(std::min(last, Renderer::kBackdropRepeats))};
  };
  const auto [i0, i1] = span(left, w, key.width);
  const auto [j0, j1] = span(top, h, key.height);
  // One failed repeat makes the result false, but the others are still drawn.
  bool drawn = true;
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) {
      // Odd repeats are mirrored, negative ones included, as -1 & 1 is 1. Where both are odd, the
      // two mirrors become a plain half turn.
      const bool mirrorX = (i & 1) != 0, mirrorY = (j & 1) != 0;
      // A vertical mirror is a horizontal one turned half a circle.
      drawn &= tile(left + (static_cast<float>(i) + 0.5f) * w, top + (static_cast<float>(j) + 0.5f) * h, w, h,
                    mirrorY ? 180.0f : 0.0f, mirrorX != mirrorY);
    }
  return drawn;
}

}  // namespace hm
