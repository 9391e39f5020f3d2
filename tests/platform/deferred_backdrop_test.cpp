#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/DeferredBackdrop.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Renderer.h"

// Over a settled backdrop the software renderer puts the backdrop down a tile at a time as the
// drawing reaches it, and takes the tiles a dimmer or a panel covers untouched from a kept copy
// with those fills in it. None of that may show: each frame must be exactly what drawing
// everything one by one gives.
namespace hm::test {
namespace {

// Not a multiple of the tile size, so that the last row and column of tiles are cut.
constexpr int kWidth = 200, kHeight = 150;

Image Board() {
  Image image(kWidth / 2, kHeight / 2);
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      image.SetPixel(x, y, Color{static_cast<float>((x * 13 + y * 7) % 17) / 16, static_cast<float>(y) / 74, 0.4f, 1});
  return image;
}

Image Sprite() {
  Image image(23, 17);
  image.FillCapsule(11, 4, 11, 12, 5, Paint::Linear(11, 0, Color{1, 0.8f, 0.1f, 1}, 11, 16, Color{0.2f, 0.3f, 0.9f, 0.7f}));
  return image;
}

struct Scene {
  TextureId board = 0, sprite = 0;
};

using Draw = std::function<void(Renderer&, const Scene&, int frame)>;

/// The dimmer and the panel the game-over screen draws, with a label over the panel.
void Dimmed(Renderer& r, const Scene& s, Color dimmer) {
  EXPECT_TRUE(r.FillRect({0, 0, kWidth, kHeight}, dimmer));
  EXPECT_TRUE(r.FillRect({40.5f, 20.2f, 120, 100}, Color{0.06f, 0.06f, 0.08f, 0.88f}));
  EXPECT_TRUE(r.DrawTexture(s.sprite, 100, 60, 23, 17));
}

struct Case {
  std::string name;
  Draw draw;
};

TEST(DeferredBackdropTest, FramesLookExactlyAsDrawnOneByOne) {
  const Color dimmer{0, 0, 0, 0.6f};
  const std::vector<Case> cases = {
      {"a dimmer and a panel over a settled screen",
       [&](Renderer& r, const Scene& s, int) {
         EXPECT_TRUE(r.DrawTexture(s.sprite, 30, 130, 23, 17));
         Dimmed(r, s, dimmer);
       }},
      {"something under the dimmer moves every frame",
       [&](Renderer& r, const Scene& s, int frame) {
         EXPECT_TRUE(r.DrawTexture(s.sprite, 10.0f + 29.0f * static_cast<float>(frame), 70, 23, 17, 33.0f * frame));
         Dimmed(r, s, dimmer);
       }},
      {"the dimmer fades in",
       [&](Renderer& r, const Scene& s, int frame) { Dimmed(r, s, Color{0, 0, 0, 0.1f * static_cast<float>(frame)}); }},
      {"the dimmer changes colour",
       [&](Renderer& r, const Scene& s, int frame) {
         Dimmed(r, s, frame % 2 ? Color{0.2f, 0, 0, 0.5f} : Color{0, 0, 0.2f, 0.5f});
       }},
      {"more fills than are noted",
       [&](Renderer& r, const Scene& s, int) {
         for (int i = 0; i < 24; ++i)
           EXPECT_TRUE(r.FillRect({static_cast<float>(i * 8), static_cast<float>(i * 5), 30, 20}, Color{1, 1, 1, 0.2f}));
         Dimmed(r, s, dimmer);
       }},
      {"turned copies, lines and triangles across tiles",
       [&](Renderer& r, const Scene& s, int frame) {
         EXPECT_TRUE(r.DrawTexture(s.sprite, 64, 64, 40, 30, 45.0f + static_cast<float>(frame), Color::White(), true));
         EXPECT_TRUE(r.DrawLine(5, 140, 190, 100, 3, Color{0.9f, 0.9f, 0.9f, 1}));
         Dimmed(r, s, dimmer);
         EXPECT_TRUE(r.DrawTriangleStrip({{150, 10, Color{1, 0, 0, 1}}, {195, 40, Color{0, 1, 0, 1}},
                                          {140, 60, Color{0, 0, 1, 0.5f}}}));
       }},
      {"nothing over the backdrop", [&](Renderer&, const Scene&, int) {}},
  };
  const Image board = Board(), sprite = Sprite();
  const Color under{0.1f, 0.1f, 0.2f, 1};
  for (const Case& c : cases) {
    Renderer kept;
    ASSERT_TRUE(kept.CreateHeadless(kWidth, kHeight));
    const Scene keptScene{kept.CreateTexture(board), kept.CreateTexture(sprite)};
    for (int frame = 0; frame < 6; ++frame) {
      // From the fourth frame on the backdrop is settled and its fills repeat or not.
      if (c.name == "a dimmer and a panel over a settled screen" && frame == 4) {
        // The picture under the backdrop changes: nothing kept from it may stay.
        Image other = board;
        other.FillRect(0, 0, 30, 30, Color{1, 1, 1, 1});
        ASSERT_TRUE(kept.UpdateTexture(keptScene.board, other));
      }
      kept.Clear(under);
      ASSERT_TRUE(kept.DrawBackdrop(keptScene.board, kWidth / 2.0f, kHeight / 2.0f, kWidth, kHeight));
      c.draw(kept, keptScene, frame);
      Image got;
      ASSERT_TRUE(kept.ReadPixels(got));

      // The same frame on a renderer of its own, which draws everything as it comes.
      Renderer fresh;
      ASSERT_TRUE(fresh.CreateHeadless(kWidth, kHeight));
      Image picture = board;
      if (c.name == "a dimmer and a panel over a settled screen" && frame >= 4) picture.FillRect(0, 0, 30, 30, Color{1, 1, 1, 1});
      const Scene freshScene{fresh.CreateTexture(picture), fresh.CreateTexture(sprite)};
      fresh.Clear(under);
      ASSERT_TRUE(fresh.DrawBackdrop(freshScene.board, kWidth / 2.0f, kHeight / 2.0f, kWidth, kHeight));
      c.draw(fresh, freshScene, frame);
      Image expected;
      ASSERT_TRUE(fresh.ReadPixels(expected));

      int off = 0;
      for (size_t i = 0; i < static_cast<size_t>(kWidth) * kHeight * 4; ++i) off += got.Data()[i] != expected.Data()[i];
      EXPECT_EQ(off, 0) << c.name << ", frame " << frame << ": bytes unlike the frame drawn one by one";
    }
  }
}

// The kept copy with the fills in serves only while the same fills come over the same backdrop.
TEST(DeferredBackdropTest, TheCopyWithFillsServesOnlyWhileTheyRepeat) {
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
  ASSERT_NE(frame, nullptr);
  std::vector<std::uint32_t> base(static_cast<size_t>(kWidth) * kHeight);
  for (size_t i = 0; i < base.size(); ++i) base[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xffffffu;
  const PixelRect whole{0, 0, kWidth, kHeight}, panel{40, 20, 160, 120}, button{90, 90, 120, 110};
  const SDL_Color dim{0, 0, 0, 153}, dark{15, 15, 20, 224}, other{0, 0, 0, 100};
  struct Step {
    const char* name;
    std::uint64_t version;
    std::vector<std::pair<PixelRect, SDL_Color>> fills;
    bool fromKept;
  };
  const std::vector<Step> steps = {
      {"first frame", 1, {{whole, dim}, {panel, dark}}, false},
      {"the fills repeat: the copy is made and used", 1, {{whole, dim}, {panel, dark}}, true},
      {"and used again", 1, {{whole, dim}, {panel, dark}}, true},
      {"another dimmer", 1, {{whole, other}, {panel, dark}}, false},
      {"a fill more", 1, {{whole, other}, {panel, dark}, {button, dark}}, false},
      {"a new backdrop", 2, {{whole, other}, {panel, dark}, {button, dark}}, false},
      {"which settles", 2, {{whole, other}, {panel, dark}, {button, dark}}, true},
  };
  DeferredBackdrop deferred;
  int kept = 0;
  for (const Step& step : steps) {
    std::vector<std::uint32_t> pixels = base;
    if (step.version == 2) pixels[5] ^= 0xffffffu;
    deferred.Start(frame, pixels, step.version);
    // Something drawn before the fills reaches a tile or two.
    deferred.Reach(frame, {10, 10, 20, 20});
    for (const auto& [area, colour] : step.fills) deferred.Fill(frame, area, colour);
    deferred.Reach(frame, {100, 100, 140, 104});
    deferred.Finish(frame);
    kept += step.fromKept ? 1 : 0;
    EXPECT_EQ(deferred.FramesFromKeptFills(), kept) << step.name;
    // Each pixel: the backdrop, then every fill over it in order.
    std::vector<std::uint32_t> expected = pixels;
    for (const auto& [area, colour] : step.fills)
      BlendFillPixels(reinterpret_cast<std::uint8_t*>(expected.data()), kWidth * 4, area, colour);
    int off = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(frame->pixels) + y * frame->pitch);
        off += (row[x] & 0xffffffu) != (expected[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] & 0xffffffu);
      }
    EXPECT_EQ(off, 0) << step.name << ": pixels unlike the fills blended one by one";
  }
  SDL_FreeSurface(frame);
}

}  // namespace
}  // namespace hm::test
