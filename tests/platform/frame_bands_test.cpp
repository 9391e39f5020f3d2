#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/BandPool.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Renderer.h"

// A large software frame has the engine's own drawing kept and then done in bands of rows on
// worker threads. Whatever lands in which band, every frame must be byte for byte the frame one
// thread draws: sprites across band edges, turned, mirrored, tinted and faded; fills and a dimmer
// over a settled board; the board itself while the view moves; SDL's own triangles, lines and
// large copies between them; a picture changed and a frame read in the middle of drawing.
namespace hm::test {
namespace {

// Over the size where bands start, with rows that do not split evenly.
constexpr int kWidth = 701, kHeight = 403;

Image Board() {
  Image image(300, 170);
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      image.SetPixel(x, y, Color{static_cast<float>((x * 13 + y * 7) % 17) / 16, static_cast<float>(y) / 169, 0.4f, 1});
  return image;
}

Image Limb() {
  Image image(21, 60);
  image.FillCapsule(10.5f, 10, 10.5f, 50, 9, Paint::Linear(10, 0, Color{0.9f, 0.2f, 0.1f, 1}, 10, 60, Color{0.2f, 0.3f, 0.9f, 0.7f}));
  return image;
}

/// Larger than the pictures the renderer keeps on the CPU: SDL copies it.
Image Banner() {
  Image image(900, 320, Color{0.1f, 0.6f, 0.3f, 0.5f});
  image.FillCapsule(100, 160, 800, 160, 120, Color{1, 1, 1, 0.9f});
  return image;
}

struct Pictures {
  TextureId board = 0, limb = 0, banner = 0, spot = 0;
};

/// One frame of a busy field: `frame` moves everything, and every fourth frame the view zooms.
void DrawFrame(Renderer& r, const Pictures& p, int frame, Image& readMidway) {
  r.Clear(Color{0.05f, 0.1f, 0.2f, 1});
  const bool zooming = frame % 4 == 3;
  const float zoom = zooming ? 1.3f + 0.1f * static_cast<float>(frame) : 1.0f;
  EXPECT_TRUE(r.DrawBackdrop(p.board, kWidth * 0.5f + (zooming ? 37.3f : 0), kHeight * 0.5f, kWidth * zoom, kHeight * zoom));
  for (int i = 0; i < 90; ++i) {
    const float x = static_cast<float>((i * 97 + frame * 31) % (kWidth + 80)) - 40.25f;
    const float y = static_cast<float>((i * 59 + frame * 17) % (kHeight + 80)) - 40.5f;
    const float turn = i % 5 == 0 ? static_cast<float>(90 * (i % 4)) : static_cast<float>(i * 37 % 360) + 0.5f;
    const Color tint = i % 3 == 0 ? Color{1, 0.7f, 0.6f, 0.8f} : Color::White();
    EXPECT_TRUE(r.DrawTexture(p.limb, x, y, 21 * zoom, 60 * zoom, turn, tint, i % 2 == 0));
    if (i % 30 == 7) {
      EXPECT_TRUE(r.DrawLine(x, y, x + 120, y + 45.5f, 6, Color{0.8f, 0, 0, 1}));
    }
    if (i % 30 == 11) {
      EXPECT_TRUE(r.FillRect({x, y, 140, 70}, Color{0.9f, 0.9f, 0.1f, 0.4f}));
    }
  }
  std::vector<Vertex> strip;
  for (int k = 0; k < 8; ++k) {
    const float x = 50.0f + 80.0f * static_cast<float>(k), y = 200.0f + 60.0f * std::sin(static_cast<float>(k + frame));
    strip.push_back({x, y - 20, Color{1, 1, 1, 0.8f}, static_cast<float>(k) / 7, 0});
    strip.push_back({x, y + 20, Color{1, 0.5f, 0.5f, 0.6f}, static_cast<float>(k) / 7, 1});
  }
  EXPECT_TRUE(r.DrawTriangleStrip(strip, p.spot));
  if (frame == 2) {
    // A picture the frame already drew changes; what was drawn keeps its old texels.
    EXPECT_TRUE(r.UpdateTexture(p.limb, Image(21, 60, Color{0.2f, 0.9f, 0.2f, 0.6f})));
    EXPECT_TRUE(r.ReadPixels(readMidway));
  }
  EXPECT_TRUE(r.DrawTexture(p.banner, kWidth * 0.5f, 90, 900, 320));
  EXPECT_TRUE(r.DrawTexturePart(p.banner, {40, 300, 600, 80}, FillMethod::Radial, 0.6f));
  if (frame >= 5) {
    // The game over: a dimmer and a panel over everything, the same from frame to frame.
    EXPECT_TRUE(r.FillRect({0, 0, kWidth, kHeight}, Color{0, 0, 0, 0.6f}));
    EXPECT_TRUE(r.FillRect({120.5f, 60.2f, 400, 250}, Color{0.06f, 0.06f, 0.08f, 0.88f}));
    EXPECT_TRUE(r.DrawNineSlice(p.spot, {150, 80, 300, 120}, {3, 3, 3, 3}, 2, Color{1, 1, 1, 0.9f}));
  }
}

TEST(FrameBandsTest, FramesDrawnInBandsAreByteForByteOneThreadsFrames) {
  BandPool one(0), four(3);
  BandPool* pools[2] = {&one, &four};
  constexpr int kFrames = 9;
  std::vector<Image> frames[2], midway[2];
  for (int i = 0; i < 2; ++i) {
    Renderer r;
    ASSERT_TRUE(r.CreateHeadless(kWidth, kHeight));
    r.UseBands(*pools[i]);
    Pictures p;
    p.board = r.CreateTexture(Board());
    p.limb = r.CreateTexture(Limb());
    p.banner = r.CreateTexture(Banner());
    p.spot = r.CreateTexture(Image(8, 8, Color{0.3f, 0.2f, 0.9f, 0.7f}));
    ASSERT_NE(p.banner, 0u);
    for (int f = 0; f < kFrames; ++f) {
      Image mid;
      DrawFrame(r, p, f, mid);
      Image out;
      ASSERT_TRUE(r.ReadPixels(out));
      ASSERT_EQ(out.Width(), kWidth);
      frames[i].push_back(std::move(out));
      midway[i].push_back(std::move(mid));
      r.Present();
    }
  }
  for (int f = 0; f < kFrames; ++f) {
    const Image& a = frames[0][static_cast<size_t>(f)];
    const Image& b = frames[1][static_cast<size_t>(f)];
    int differing = 0;
    for (int k = 0; k < kWidth * kHeight * 4; ++k) differing += a.Data()[k] != b.Data()[k];
    EXPECT_EQ(differing, 0) << "frame " << f;
    const Image& ma = midway[0][static_cast<size_t>(f)];
    const Image& mb = midway[1][static_cast<size_t>(f)];
    ASSERT_EQ(ma.Width(), mb.Width()) << "frame " << f;
    if (ma.Width() > 0) {
      EXPECT_TRUE(std::equal(ma.Data(), ma.Data() + kWidth * kHeight * 4, mb.Data())) << "read midway, frame " << f;
    }
  }
  // The frames are not all alike, so the comparison says something.
  EXPECT_FALSE(std::equal(frames[0][0].Data(), frames[0][0].Data() + kWidth * kHeight * 4, frames[0][1].Data()));
}

}  // namespace
}  // namespace hm::test
