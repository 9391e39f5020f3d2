#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gfx/BackdropCache.h"
#include "platform/gfx/BandPool.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/SoftwareBlend.h"
#include "platform/gfx/SoftwareStretch.h"

// The software renderer draws turned, mirrored, tinted and faded pictures with its own span
// blender instead of SDL's turned copy. These cases draw the same picture both ways, SDL's on a
// renderer of its own, and hold the engine's to SDL's look.
namespace hm::test {
namespace {

struct Rgba {
  int r, g, b;
};
Rgba At(const Image& image, int x, int y) {
  const std::uint8_t* p = image.Data() + (static_cast<size_t>(y) * static_cast<size_t>(image.Width()) + static_cast<size_t>(x)) * 4;
  return {p[0], p[1], p[2]};
}

constexpr int kSide = 96;
constexpr SDL_Color kBackground{40, 90, 150, 255};

/// A limb-like picture with a colour ramp, soft edges and a half-clear stripe, so that sampling,
/// mirroring and blending all show.
Image Limb() {
  Image image(20, 40);
  image.FillCapsule(10, 9, 10, 31, 8, Paint::Linear(10, 1, Color{1, 0.9f, 0.2f, 1}, 10, 39, Color{0.6f, 0.1f, 0.7f, 1}));
  image.FillRect(3, 18, 14, 3, Color{0.1f, 1, 0.3f, 0.5f});
  return image;
}

struct Case {
  std::string name;
  float cx, cy, w, h;
  float rotationDeg;
  bool flipX;
  Color tint;
  bool smooth = true;
};

/// The frame SDL's own software renderer draws for the case, as RGBA bytes.
std::vector<std::uint8_t> SdlFrame(const Image& picture, const Case& c) {
  std::vector<std::uint8_t> out(static_cast<size_t>(kSide) * kSide * 4, 0);
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = frame ? SDL_CreateSoftwareRenderer(frame) : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                                      picture.Width(), picture.Height())
                                  : nullptr;
  if (!texture) {
    ADD_FAILURE() << "SDL's software renderer could not be set up: " << SDL_GetError();
  } else {
    std::vector<std::uint32_t> texels(static_cast<size_t>(picture.Width()) * picture.Height());
    SDL_ConvertPixels(picture.Width(), picture.Height(), SDL_PIXELFORMAT_RGBA32, picture.Data(), picture.Width() * 4,
                      SDL_PIXELFORMAT_ARGB8888, texels.data(), picture.Width() * 4);
    SDL_UpdateTexture(texture, nullptr, texels.data(), picture.Width() * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, c.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    SDL_SetTextureColorMod(texture, byte(c.tint.r), byte(c.tint.g), byte(c.tint.b));
    SDL_SetTextureAlphaMod(texture, byte(c.tint.a));
    SDL_SetRenderDrawColor(renderer, kBackground.r, kBackground.g, kBackground.b, 255);
    SDL_RenderClear(renderer);
    const SDL_FRect to{c.cx - c.w * 0.5f, c.cy - c.h * 0.5f, c.w, c.h};
    SDL_RenderCopyExF(renderer, texture, nullptr, &to, c.rotationDeg, nullptr,
                      c.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), kSide * 4);
  }
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (frame) SDL_FreeSurface(frame);
  return out;
}

std::vector<std::uint8_t> EngineFrame(const Image& picture, const Case& c) {
  Renderer renderer;
  Image frame;
  if (!renderer.CreateHeadless(kSide, kSide)) {
    ADD_FAILURE() << "no headless renderer";
    return {};
  }
  const TextureId id = renderer.CreateTexture(picture, c.smooth);
  renderer.Clear(Color{kBackground.r / 255.0f, kBackground.g / 255.0f, kBackground.b / 255.0f, 1});
  EXPECT_TRUE(renderer.DrawTexture(id, c.cx, c.cy, c.w, c.h, c.rotationDeg, c.tint, c.flipX)) << c.name;
  EXPECT_TRUE(renderer.ReadPixels(frame)) << c.name;
  return {frame.Data(), frame.Data() + static_cast<size_t>(kSide) * kSide * 4};
}

TEST(SoftwareBlendTest, TurnedCopiesLookLikeSdlsOwn) {
  const Color white = Color::White(), tinted{0.5f, 0.8f, 1, 1}, faded{1, 1, 1, 0.45f};
  const std::vector<Case> cases = {
      {"turned", 48, 48, 20, 40, 17.5f, false, white},
      {"turned the other way", 48, 48, 20, 40, -33, false, white},
      {"mirrored and turned", 48, 48, 20, 40, 123.4f, true, white},
      {"mirrored upright", 48, 48, 20, 40, 0, true, white},
      {"quarter turn", 48, 48, 20, 40, 90, false, white},
      {"half turn, mirrored", 48, 48, 20, 40, 180, true, white},
      {"three quarters, mirrored", 48, 48, 20, 40, 270, true, white},
      {"scaled at a fraction of a pixel", 47.3f, 50.8f, 31.6f, 57.3f, 41, false, white},
      {"shrunk", 30.5f, 60.2f, 11.2f, 23.9f, 71, true, white},
      {"tinted", 48, 48, 20, 40, 17.5f, false, tinted},
      {"faded", 48, 48, 20, 40, 200, false, faded},
      {"tinted and faded upright", 48, 48, 24, 44, 0, false, Color{1, 0.4f, 0.4f, 0.6f}},
      {"nearest", 48, 48, 26, 50, 28, true, white, false},
      {"partly off the frame", 4, 90, 20, 40, 63, false, tinted},
  };
  const Image picture = Limb();
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> sdl = SdlFrame(picture, c), engine = EngineFrame(picture, c);
    ASSERT_EQ(sdl.size(), engine.size()) << c.name;
    int drawn = 0, off = 0, worst = 0;
    for (size_t i = 0; i < sdl.size(); i += 4) {
      int d = 0;
      for (size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(sdl[i + k] - engine[i + k]));
      const bool background = sdl[i] == kBackground.r && sdl[i + 1] == kBackground.g && sdl[i + 2] == kBackground.b;
      drawn += background ? 0 : 1;
      off += d > 2 ? 1 : 0;
      worst = std::max(worst, d);
    }
    EXPECT_GT(drawn, 100) << c.name << ": SDL drew the picture";
    EXPECT_LE(worst, 4) << c.name << ": the largest difference from SDL, per channel";
    EXPECT_LE(off, drawn / 100) << c.name << ": pixels more than two levels from SDL's, of " << drawn;
  }
}

/// A picture with what upright copies meet: clear stretches, opaque ones long and short, soft
/// edges and translucent texels of every alpha, an odd width so that runs end between groups of
/// four texels.
Image Label() {
  Image image(37, 21);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 37; ++x) {
      const float a = x < 3 ? 0 : (x < 17 ? 1 : static_cast<float>((x * 37 + y * 11) % 256) / 255.0f);
      image.SetPixel(x, y, Color{static_cast<float>(x) / 36, static_cast<float>(y) / 20, 0.5f, y == 4 ? 1 : a});
    }
  return image;
}

/// An opaque frame of many colours, so that every blend shows its arithmetic.
std::vector<std::uint32_t> Backdrop(int w, int h) {
  std::vector<std::uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xffffffu;
  return pixels;
}

// Where SSE2 is there a bilinear turned copy samples and blends four pixels at a time, sprite
// edges included; it must put down exactly the pixels the one-pixel-at-a-time span does, which
// the case above holds to SDL's. Texels of every kind: clear, flat, soft-edged, translucent.
TEST(SoftwareBlendTest, TurnedSpansFourAtATimeAreThePixelAtATimeSpansExactly) {
  std::uint32_t seed = 777;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  auto picture = [&](int w, int h) {
    Texels t;
    t.width = w;
    t.height = h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // A flat opaque middle, clear corners, and noise of every alpha between.
        const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
        const std::uint32_t noise = next();
        std::uint32_t texel = edge >= 3 ? 0xff305070u : (noise >> 8 | (noise & 0xff) << 24);
        if (edge == 0 && (x + y) % 3 != 0) texel = 0;
        if (edge == 1 && (x * 7 + y) % 5 == 0) texel = 0x80ffffffu;
        t.pixels.push_back(texel);
      }
    t.MapBlocks();
    return t;
  };
  struct Span {
    std::string name;
    int w, h;
    RectF dst;
    double turn;
    bool flipX = false;
    std::uint8_t alpha = 255;
    bool modulated = false;
  };
  const std::vector<Span> cases = {
      {"a limb", 20, 62, {40, 20, 20, 62}, 37.3},
      {"mirrored", 20, 62, {40, 20, 20, 62}, 37.3, true},
      {"faded", 20, 62, {40, 20, 20, 62}, 211, false, 140, true},
      {"faded and mirrored", 20, 62, {40, 20, 20, 62}, -71.9, true, 77, true},
      {"just past upright", 24, 40, {50, 30, 24, 40}, 0.3},
      {"just short of upright", 24, 40, {50, 30, 24, 40}, -0.4},
      {"just short of a quarter", 24, 40, {50, 30, 24, 40}, 89.7},
      {"just past a quarter", 24, 40, {50, 30, 24, 40}, 90.2, true},
      {"just short of a half", 24, 40, {50, 30, 24, 40}, 179.6},
      {"just past a half", 24, 40, {50, 30, 24, 40}, 180.5, false, 200, true},
      {"at a fraction of a pixel", 31, 17, {50.6f, 30.3f, 31.7f, 17.2f}, 23},
      {"off the left and top", 30, 50, {-14, -21, 30, 50}, 61},
      {"off the right and bottom", 30, 50, {110, 52, 30, 50}, 133, true},
      {"across the whole frame", 200, 140, {-30, -20, 200, 140}, 11},
      {"tiny", 3, 3, {60, 40, 3, 3}, 45},
      {"two by two", 2, 2, {60, 40, 2, 2}, 30},
      {"one texel", 1, 1, {60, 40, 1, 1}, 30},
      {"a thin stripe", 2, 37, {60, 40, 2, 37}, 17, true},
      {"a wide stripe", 45, 2, {30, 40, 45, 2}, 163, false, 90, true},
  };
  constexpr int kW = 128, kH = 96;
  const std::vector<std::uint32_t> under = Backdrop(kW, kH);
  for (const Span& c : cases) {
    const Texels t = picture(c.w, c.h);
    std::vector<std::uint32_t> drawn[2];
    for (int portable = 0; portable < 2; ++portable) {
      SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
      ASSERT_NE(frame, nullptr);
      for (int y = 0; y < kH; ++y)
        std::copy_n(under.data() + static_cast<ptrdiff_t>(y) * kW, kW,
                    reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(frame->pixels) + y * frame->pitch));
      TexelCopy copy{c.dst, c.turn, c.flipX, true, c.alpha, c.modulated};
      copy.portable = portable != 0;
      BlendTexels(frame, t, copy);
      for (int y = 0; y < kH; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(frame->pixels) +
                                                                 static_cast<ptrdiff_t>(y) * frame->pitch);
        drawn[portable].insert(drawn[portable].end(), row, row + kW);
      }
      SDL_FreeSurface(frame);
    }
    size_t touched = 0, differing = 0;
    for (size_t p = 0; p < under.size(); ++p) {
      touched += drawn[1][p] != under[p];
      differing += drawn[0][p] != drawn[1][p];
    }
    // A bilinear copy only lands where four texels are there to sample between, as SDL's does:
    // on a picture two texels across, hardly anywhere.
    EXPECT_TRUE(touched > 0 || std::min(c.w, c.h) <= 2) << c.name << ": the copy drew nothing";
    EXPECT_EQ(differing, 0u) << c.name << ": pixels unlike the pixel-at-a-time span's";
  }
}

// An upright copy at its own size, plain, tinted or faded, goes through the engine's run
// blender; SDL's own plain copy uses its MMX blit (s * a / 256 + d * (255 - a) / 256) and its
// modulated one exact / 255, and the engine must give the very same pixels.
TEST(SoftwareBlendTest, UprightCopiesAreSdlsOwnExactly) {
  struct Upright {
    std::string name;
    float x, y;
    Color tint;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  };
  const std::vector<Upright> cases = {
      {"plain", 20, 30, Color::White()},
      {"at a fraction of a pixel", 20.7f, 30.4f, Color::White()},
      {"partly off the left and top", -11, -5, Color::White()},
      {"partly off the right and bottom", 80, 88, Color::White()},
      {"faded", 20, 30, Color{1, 1, 1, 0.55f}},
      {"tinted", 20, 30, Color{0.3f, 0.9f, 0.6f, 1}},
      {"tinted and faded", 20, 30, Color{0.8f, 0.5f, 1, 0.3f}},
      {"a part of the picture", 20, 30, Color::White(), 5.0f / 37, 2.0f / 21, 31.0f / 37, 19.0f / 21},
  };
  const Image picture = Label();
  const std::vector<std::uint32_t> under = Backdrop(kSide, kSide);
  for (const Upright& c : cases) {
    const int sx = static_cast<int>(std::lround(c.u0 * 37)), sy = static_cast<int>(std::lround(c.v0 * 21));
    const int sw = static_cast<int>(std::lround(c.u1 * 37)) - sx, sh = static_cast<int>(std::lround(c.v1 * 21)) - sy;
    const RectF dst{c.x, c.y, static_cast<float>(sw), static_cast<float>(sh)};
    // SDL's own, on a frame holding the backdrop.
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(frame, nullptr);
    for (int y = 0; y < kSide; ++y)
      std::copy_n(under.data() + static_cast<ptrdiff_t>(y) * kSide, kSide,
                  reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(frame->pixels) + y * frame->pitch));
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(frame);
    SDL_Texture* texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 37, 21);
    std::vector<std::uint32_t> texels(37 * 21);
    SDL_ConvertPixels(37, 21, SDL_PIXELFORMAT_RGBA32, picture.Data(), 37 * 4, SDL_PIXELFORMAT_ARGB8888, texels.data(), 37 * 4);
    SDL_UpdateTexture(texture, nullptr, texels.data(), 37 * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    SDL_SetTextureColorMod(texture, byte(c.tint.r), byte(c.tint.g), byte(c.tint.b));
    SDL_SetTextureAlphaMod(texture, byte(c.tint.a));
    const SDL_Rect src{sx, sy, sw, sh};
    const SDL_FRect to{dst.x, dst.y, dst.w, dst.h};
    SDL_RenderCopyF(sdl, texture, &src, &to);
    std::vector<std::uint8_t> expected(static_cast<size_t>(kSide) * kSide * 4);
    SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, expected.data(), kSide * 4);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(frame);

    // The engine's, over the same backdrop put down as a picture.
    Renderer renderer;
    ASSERT_TRUE(renderer.CreateHeadless(kSide, kSide));
    Image backdrop(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const std::uint32_t p = under[static_cast<size_t>(y) * kSide + static_cast<size_t>(x)];
        std::uint8_t* q = backdrop.Data() + (static_cast<size_t>(y) * kSide + static_cast<size_t>(x)) * 4;
        q[0] = static_cast<std::uint8_t>(p >> 16);
        q[1] = static_cast<std::uint8_t>(p >> 8);
        q[2] = static_cast<std::uint8_t>(p);
        q[3] = 255;
      }
    const TextureId back = renderer.CreateTexture(backdrop, false), id = renderer.CreateTexture(picture);
    ASSERT_TRUE(renderer.DrawTextureRegion(back, 0, 0, 1, 1, {0, 0, kSide, kSide}));
    ASSERT_TRUE(renderer.DrawTextureRegion(id, c.u0, c.v0, c.u1, c.v1, dst, c.tint));
    Image drawn;
    ASSERT_TRUE(renderer.ReadPixels(drawn));
    int off = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const Rgba p = At(drawn, x, y);
        const std::uint8_t* q = expected.data() + (static_cast<size_t>(y) * kSide + static_cast<size_t>(x)) * 4;
        off += p.r != q[0] || p.g != q[1] || p.b != q[2] ? 1 : 0;
      }
    EXPECT_EQ(off, 0) << c.name << ": pixels unlike SDL's own copy";
  }
}

// Sized copies are stretched from the texels kept on the CPU; they must be what SDL's own
// stretch of the texture into a target of that size gives.
TEST(SoftwareBlendTest, StretchedTexelsAreSdlsOwnStretch) {
  struct Stretch {
    std::string name;
    SDL_Rect src;
    int w, h;
    bool smooth;
  };
  const std::vector<Stretch> cases = {
      {"grown", {0, 0, 37, 21}, 85, 48, true},     {"shrunk", {0, 0, 37, 21}, 15, 9, true},
      {"grown one way, shrunk the other", {0, 0, 37, 21}, 61, 7, true},
      {"a part of it", {5, 3, 20, 11}, 47, 33, true},  {"one column", {4, 0, 1, 21}, 9, 40, true},
      {"one row", {0, 6, 37, 1}, 50, 3, true},          {"nearest, grown", {0, 0, 37, 21}, 85, 48, false},
      {"nearest, shrunk", {2, 1, 30, 17}, 13, 11, false},
  };
  const Image picture = Label();
  Texels texels;
  texels.width = 37;
  texels.height = 21;
  texels.pixels.resize(37 * 21);
  SDL_ConvertPixels(37, 21, SDL_PIXELFORMAT_RGBA32, picture.Data(), 37 * 4, SDL_PIXELFORMAT_ARGB8888,
                    texels.pixels.data(), 37 * 4);
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* sdl = frame ? SDL_CreateSoftwareRenderer(frame) : nullptr;
  ASSERT_NE(sdl, nullptr);
  SDL_Texture* texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 37, 21);
  SDL_UpdateTexture(texture, nullptr, texels.pixels.data(), 37 * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  for (const Stretch& c : cases) {
    SDL_SetTextureScaleMode(texture, c.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_Texture* target = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, c.w, c.h);
    std::vector<std::uint32_t> expected(static_cast<size_t>(c.w) * static_cast<size_t>(c.h));
    const SDL_Rect to{0, 0, c.w, c.h};
    SDL_SetRenderTarget(sdl, target);
    SDL_RenderCopy(sdl, texture, &c.src, &to);
    SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, expected.data(), c.w * 4);
    SDL_SetRenderTarget(sdl, nullptr);
    SDL_DestroyTexture(target);
    Texels stretched;
    StretchTexels(texels, c.src, c.w, c.h, c.smooth, stretched);
    int off = 0, worst = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      int d = 0;
      for (int k = 0; k < 32; k += 8)
        d = std::max(d, std::abs(static_cast<int>((expected[i] >> k) & 0xff) - static_cast<int>((stretched.pixels[i] >> k) & 0xff)));
      off += d > 0;
      worst = std::max(worst, d);
    }
    EXPECT_EQ(off, 0) << c.name << ": texels unlike SDL's stretch, by up to " << worst;
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(frame);
}

// While the view moves (a saw's zoom) the backdrop is drawn straight into the frame rather than
// kept; once it rests, what was drawn is kept. All of it must look like its repeats drawn one
// by one through the renderer's own copies.
// The straight-drawn board mixes whole rows and spans a few texels at a time: each texel must be
// StretchMix's own, at every weight, in the runs' tails and at the row's last texel.
TEST(SoftwareBlendTest, RowsAndSpansMixedAtOnceAreStretchMixExactly) {
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  constexpr int kTexels = 41;
  std::vector<std::uint32_t> a(kTexels + 1), b(kTexels + 1);
  for (int i = 0; i <= kTexels; ++i) {
    a[static_cast<size_t>(i)] = next();
    b[static_cast<size_t>(i)] = next();
  }
  // The extremes of every channel too.
  a[0] = 0xffffffffu;
  b[0] = 0;
  for (const int n : {0, 1, 3, 4, 5, 8, 41}) {
    for (const std::uint32_t w : {0u, 1u, 64u, 127u, 128u}) {
      std::vector<std::uint32_t> rows(static_cast<size_t>(n) + 1, 0xdeadbeefu);
      StretchMixRows(a.data(), b.data(), w, rows.data(), n);
      for (int i = 0; i < n; ++i)
        EXPECT_EQ(rows[static_cast<size_t>(i)], StretchMix(a[static_cast<size_t>(i)], b[static_cast<size_t>(i)], w))
            << "row texel " << i << " of " << n << ", weight " << w;
      EXPECT_EQ(rows[static_cast<size_t>(n)], 0xdeadbeefu) << "nothing past the row";
    }
    std::vector<std::uint32_t> samples(static_cast<size_t>(n)), span(static_cast<size_t>(n) + 1, 0xdeadbeefu);
    for (int i = 0; i < n; ++i) {
      // Anywhere along the row, its last texel included, at any weight from 0 to 128.
      const std::uint32_t index = i == n - 1 ? kTexels - 1 : next() % kTexels;
      samples[static_cast<size_t>(i)] = index << 8 | next() % 129;
    }
    StretchMixSamples(a.data(), samples.data(), span.data(), n);
    for (int i = 0; i < n; ++i) {
      const std::uint32_t index = samples[static_cast<size_t>(i)] >> 8, w = samples[static_cast<size_t>(i)] & 0xff;
      EXPECT_EQ(span[static_cast<size_t>(i)], StretchMix(a[index], a[index + 1], w)) << "span pixel " << i << " of " << n;
    }
    EXPECT_EQ(span[static_cast<size_t>(n)], 0xdeadbeefu) << "nothing past the span";
    // The same span with its weights laid out ahead, as a moving board mixes every row.
    std::vector<std::uint16_t> lanes;
    StretchLanes(samples.data(), n, lanes);
    std::vector<std::uint32_t> laid(static_cast<size_t>(n) + 1, 0xdeadbeefu);
    StretchMixLanes(a.data(), samples.data(), lanes.data(), laid.data(), n);
    EXPECT_EQ(laid, span) << "weights laid out ahead, " << n << " pixels";
  }
}

TEST(SoftwareBlendTest, AMovingBackdropLooksLikeItsRepeatsDrawnOneByOne) {
  Renderer renderer;
  ASSERT_TRUE(renderer.CreateHeadless(320, 180));
  Image grain(64, 36);
  for (int y = 0; y < 36; ++y)
    for (int x = 0; x < 64; ++x)
      grain.SetPixel(x, y, Color{0.2f + 0.6f * static_cast<float>((x * 7 + y * 3) % 11) / 10.0f, y / 35.0f, 0.6f, 1});
  const TextureId id = renderer.CreateTexture(grain);
  const Color tint{1, 0.9f, 0.8f, 1}, under{0.1f, 0.2f, 0.3f, 1};
  auto frame = [&](auto draw) {
    renderer.Clear(under);
    draw();
    Image out;
    EXPECT_TRUE(renderer.ReadPixels(out));
    return out;
  };
  auto worst = [](const Image& a, const Image& b) {
    int d = 0;
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x) {
        const Rgba p = At(a, x, y), q = At(b, x, y);
        d = std::max({d, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
      }
    return d;
  };
  struct View {
    float cx, cy, w, h;
  };
  // A zoom in, out past the picture's edges (mirrored repeats all round) and back, then a rest:
  // the view changes every frame, so each is drawn straight, except the last two, kept and then
  // put down.
  const std::vector<View> views = {{160, 90, 400, 225}, {120, 120, 610, 343}, {-60, 200, 1300, 731},
                                   {250, 40, 180, 101}, {30, 150, 141.3f, 79.7f}, {160, 90, 400, 225},
                                   {160, 90, 400, 225}, {160, 90, 400, 225}};
  for (size_t i = 0; i < views.size(); ++i) {
    const View& v = views[i];
    const Image drawn = frame([&] { EXPECT_TRUE(renderer.DrawBackdrop(id, v.cx, v.cy, v.w, v.h, tint)); });
    BackdropKey key;
    key.id = id;
    key.cx = v.cx;
    key.cy = v.cy;
    key.w = v.w;
    key.h = v.h;
    key.width = 320;
    key.height = 180;
    const Image repeats = frame([&] {
      BackdropCache::ForEachRepeat(key, [&](float cx, float cy, float w, float h, float turn, bool flipX) {
        return renderer.DrawTexture(id, cx, cy, w, h, turn, tint, flipX);
      });
    });
    EXPECT_LE(worst(drawn, repeats), 2) << "frame " << i;
  }
}

// A large frame's backdrop, while the view moves, is drawn by several threads a band of rows
// each: the frame must come out exactly as one thread draws it, at every zoom and shift.
TEST(SoftwareBlendTest, AMovingBackdropDrawnInBandsIsTheOneBandDrawingExactly) {
  constexpr int kW = 800, kH = 450;
  static_assert(static_cast<long long>(kW) * kH >= BackdropCache::kBandedArea);
  Texels grain;
  grain.width = 97;
  grain.height = 61;
  for (int y = 0; y < grain.height; ++y)
    for (int x = 0; x < grain.width; ++x)
      grain.pixels.push_back(0xff000000u | static_cast<std::uint32_t>((x * 37 + y * 11) % 251) << 16 |
                             static_cast<std::uint32_t>((x * 5 + y * 29) % 253) << 8 |
                             static_cast<std::uint32_t>((x ^ y) * 3 % 255));
  struct View {
    float cx, cy, w, h;
  };
  const View views[] = {{400, 225, 900, 506}, {120, 320, 2700, 1519}, {-300, 100, 1400, 788}, {401.5f, 224.3f, 803, 452}};
  BandPool one(0), four(3);
  ASSERT_EQ(four.Bands(), 4);
  for (const View& v : views) {
    BackdropKey key;
    key.id = 1;
    key.cx = v.cx;
    key.cy = v.cy;
    key.w = v.w;
    key.h = v.h;
    key.color = Color{1, 0.9f, 0.8f, 1};
    key.under = Color{0.1f, 0.2f, 0.3f, 1};
    key.width = kW;
    key.height = kH;
    std::vector<std::uint32_t> drawn[2];
    BandPool* pools[2] = {&one, &four};
    for (int i = 0; i < 2; ++i) {
      SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
      ASSERT_NE(frame, nullptr);
      BackdropCache cache;
      cache.UseBands(*pools[i]);
      ASSERT_TRUE(cache.DrawStraight(frame, key, true, [&](Texels& t) {
        t = grain;
        return true;
      }));
      for (int y = 0; y < kH; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(frame->pixels) +
                                                                 static_cast<ptrdiff_t>(y) * frame->pitch);
        drawn[i].insert(drawn[i].end(), row, row + kW);
      }
      SDL_FreeSurface(frame);
    }
    size_t differing = 0;
    for (size_t p = 0; p < drawn[0].size(); ++p) differing += (drawn[0][p] & 0xffffffu) != (drawn[1][p] & 0xffffffu);
    EXPECT_EQ(differing, 0u) << "view at (" << v.cx << ", " << v.cy << ") size " << v.w << "x" << v.h;
  }
}

}  // namespace
}  // namespace hm::test

namespace hm::test {
namespace {

// A picture kept on the CPU stretched over much of a large screen (a panel's middle across a 4K
// frame) is blended by the engine as a smaller one is: it must land exactly where and as SDL's
// own stretched copy of the texture puts it, tinted, faded or partly off the frame.
TEST(SoftwareBlendTest, StretchedCopiesAreSdlsOwnExactly) {
  constexpr int kW = 1400, kH = 420;
  struct Stretched {
    std::string name;
    RectF dst;
    Color tint;
  };
  const std::vector<Stretched> cases = {
      {"a little larger", {20.5f, 30.25f, 90, 50}, Color::White()},
      {"across the frame", {40, 50, 1228, 324}, Color::White()},
      {"across the frame, tinted and faded", {40.7f, 50.2f, 1228, 324}, Color{0.8f, 0.5f, 1, 0.6f}},
      {"partly off the left and top", {-70, -40, 1228, 324}, Color{1, 1, 1, 0.9f}},
      {"partly off the right and bottom", {300, 200, 1228, 324}, Color::White()},
  };
  const Image picture = Label();
  const std::vector<std::uint32_t> under = Backdrop(kW, kH);
  for (const Stretched& c : cases) {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(frame, nullptr);
    for (int y = 0; y < kH; ++y)
      std::copy_n(under.data() + static_cast<ptrdiff_t>(y) * kW, kW,
                  reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(frame->pixels) + y * frame->pitch));
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(frame);
    SDL_Texture* texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 37, 21);
    std::vector<std::uint32_t> texels(37 * 21);
    SDL_ConvertPixels(37, 21, SDL_PIXELFORMAT_RGBA32, picture.Data(), 37 * 4, SDL_PIXELFORMAT_ARGB8888, texels.data(), 37 * 4);
    SDL_UpdateTexture(texture, nullptr, texels.data(), 37 * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    SDL_SetTextureColorMod(texture, byte(c.tint.r), byte(c.tint.g), byte(c.tint.b));
    SDL_SetTextureAlphaMod(texture, byte(c.tint.a));
    const SDL_FRect to{c.dst.x, c.dst.y, c.dst.w, c.dst.h};
    SDL_RenderCopyF(sdl, texture, nullptr, &to);
    std::vector<std::uint8_t> expected(static_cast<size_t>(kW) * kH * 4);
    SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, expected.data(), kW * 4);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(frame);

    Renderer renderer;
    ASSERT_TRUE(renderer.CreateHeadless(kW, kH));
    Image backdrop(kW, kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const std::uint32_t p = under[static_cast<size_t>(y) * kW + static_cast<size_t>(x)];
        std::uint8_t* q = backdrop.Data() + (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4;
        q[0] = static_cast<std::uint8_t>(p >> 16);
        q[1] = static_cast<std::uint8_t>(p >> 8);
        q[2] = static_cast<std::uint8_t>(p);
        q[3] = 255;
      }
    const TextureId back = renderer.CreateTexture(backdrop, false), id = renderer.CreateTexture(picture);
    ASSERT_TRUE(renderer.DrawTextureRegion(back, 0, 0, 1, 1, {0, 0, kW, kH}));
    ASSERT_TRUE(renderer.DrawTexture(id, c.dst.x + c.dst.w * 0.5f, c.dst.y + c.dst.h * 0.5f, c.dst.w, c.dst.h, 0, c.tint));
    Image drawn;
    ASSERT_TRUE(renderer.ReadPixels(drawn));
    int off = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Rgba p = At(drawn, x, y);
        const std::uint8_t* q = expected.data() + (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4;
        off += p.r != q[0] || p.g != q[1] || p.b != q[2] ? 1 : 0;
      }
    EXPECT_EQ(off, 0) << c.name << ": pixels unlike SDL's own stretched copy";
  }
}

}  // namespace
}  // namespace hm::test
