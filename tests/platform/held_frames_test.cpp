#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/gfx/Renderer.h"

namespace hm::test {
namespace {

constexpr int kWidth = 64, kHeight = 48;

/// Two pictures and a frame that draws them with every kind of call; the cases change its numbers.
struct Scene {
  TextureId red = 0, blue = 0;
  float x = 12;
  Color fill{0, 1, 0, 0.5f};
  bool mirrored = false;
  FillMethod method = FillMethod::Radial;
  bool extra = false;
  std::vector<Vertex> strip{{4, 40, Color::White(), 0, 1}, {20, 30, Color::White(), 1, 1}, {10, 44, Color::White(), 0, 0}};

  void Make(Renderer& r) {
    red = r.CreateTexture(Image(8, 8, {1, 0, 0, 1}));
    blue = r.CreateTexture(Image(8, 8, {0, 0, 1, 0.5f}));
  }
  void Draw(Renderer& r) const {
    r.Clear({0.1f, 0.2f, 0.3f, 1});
    r.DrawTexture(red, x, 12, 10, 10, 30, Color::White(), mirrored);
    r.DrawTextureRegion(blue, 0, 0, 0.5f, 1, {30, 4, 8, 16});
    r.DrawNineSlice(red, {40, 20, 20, 12}, {2, 2, 2, 2});
    r.DrawTexturePart(blue, {4, 26, 16, 8}, method, 0.6f);
    r.FillRect({50, 2, 10, 10}, fill);
    r.DrawLine(0, 47, 63, 30, 2, {1, 1, 0, 1});
    r.DrawTriangleStrip(strip, red);
    if (extra) r.DrawTexture(blue, 4, 4, 4, 4);
  }
};

Image Read(Renderer& r) {
  Image out;
  EXPECT_TRUE(r.ReadPixels(out));
  return out;
}

bool SamePixels(const Image& a, const Image& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::equal(a.Data(), a.Data() + a.Width() * a.Height() * 4, b.Data());
}

// A frame asked for with the very calls of the one on screen is held back: nothing is drawn or
// shown. Any difference (a call's number, colour or flag, a picture's new contents, a call more,
// the order) is drawn and shown on that frame.
TEST(HeldFramesTest, OnlyAFrameLikeTheShownOneIsHeldBack) {
  struct Case {
    const char* change;
    std::function<void(Renderer&, Scene&)> apply;  ///< between the shown frame and the next
    bool shown;
  };
  const std::vector<Case> cases = {
      {"nothing", [](Renderer&, Scene&) {}, false},
      {"a position", [](Renderer&, Scene& s) { s.x = 12.5f; }, true},
      {"a colour", [](Renderer&, Scene& s) { s.fill.a = 0.51f; }, true},
      {"a mirror", [](Renderer&, Scene& s) { s.mirrored = true; }, true},
      {"the fill's kind", [](Renderer&, Scene& s) { s.method = FillMethod::Vertical; }, true},
      {"a strip's vertex", [](Renderer&, Scene& s) { s.strip[1].u = 0.5f; }, true},
      {"a call more", [](Renderer&, Scene& s) { s.extra = true; }, true},
      {"a picture's contents", [](Renderer& r, Scene& s) { r.UpdateTexture(s.red, Image(8, 8, {1, 0, 0, 0.9f})); }, true},
      {"a picture's rows", [](Renderer& r, Scene& s) { r.UpdateTextureRows(s.blue, Image(8, 8), 0, 1); }, true},
  };
  for (const Case& c : cases) {
    Renderer r;
    ASSERT_TRUE(r.CreateHeadless(kWidth, kHeight));
    r.HoldUnchangedFrames(true);
    Scene scene;
    scene.Make(r);
    scene.Draw(r);
    EXPECT_TRUE(r.Present()) << "the first frame is always shown";
    c.apply(r, scene);
    scene.Draw(r);
    EXPECT_EQ(r.Unchanged(), !c.shown) << c.change;
    EXPECT_EQ(r.Present(), c.shown) << c.change;
    // The frame after a shown one is compared with it, not with the first.
    scene.Draw(r);
    EXPECT_FALSE(r.Present()) << c.change << ", asked for again";
  }
}

// What the screen showed may be gone (a window uncovered, a cover lifted): then the frame is
// drawn whatever it holds.
TEST(HeldFramesTest, AForgottenScreenIsDrawnAgain) {
  Renderer r;
  ASSERT_TRUE(r.CreateHeadless(kWidth, kHeight));
  r.HoldUnchangedFrames(true);
  Scene scene;
  scene.Make(r);
  scene.Draw(r);
  ASSERT_TRUE(r.Present());
  r.ForgetShownFrame();
  scene.Draw(r);
  EXPECT_TRUE(r.Present());
  scene.Draw(r);
  EXPECT_FALSE(r.Present());
}

// Held calls are drawn later than asked for, so a picture changed or freed mid-frame would be
// drawn with the wrong contents or not at all; those calls are drawn first instead, and the
// frame's pixels are those of a renderer that holds nothing back.
TEST(HeldFramesTest, HeldDrawingMakesTheSamePixelsAsDrawingAtOnce) {
  auto frame = [](bool hold, bool free) {
    Renderer r;
    EXPECT_TRUE(r.CreateHeadless(kWidth, kHeight));
    r.HoldUnchangedFrames(hold);
    Scene scene;
    scene.Make(r);
    scene.Draw(r);
    // Drawn red above, then the same picture turned blue and drawn again below.
    r.UpdateTexture(scene.red, Image(8, 8, {0, 0, 1, 1}));
    r.DrawTexture(scene.red, 32, 36, 12, 12);
    if (free) r.DestroyTexture(scene.red);
    r.DrawTexture(scene.blue, 56, 40, 8, 8);
    return Read(r);
  };
  for (bool free : {false, true}) {
    const Image atOnce = frame(false, free), held = frame(true, free);
    EXPECT_TRUE(SamePixels(atOnce, held)) << (free ? "a picture freed mid-frame" : "a picture changed mid-frame");
  }
  Renderer plain;
  ASSERT_TRUE(plain.CreateHeadless(kWidth, kHeight));
  Renderer holding;
  ASSERT_TRUE(holding.CreateHeadless(kWidth, kHeight));
  holding.HoldUnchangedFrames(true);
  Scene a, b;
  a.Make(plain);
  b.Make(holding);
  a.Draw(plain);
  b.Draw(holding);
  EXPECT_TRUE(SamePixels(Read(plain), Read(holding))) << "every kind of call, drawn at the read";
}

// A frame read is drawn at once and then shown, even when it is like the one on screen; an
// unknown picture fails the call as it would have.
TEST(HeldFramesTest, AReadFrameIsShownAndBadCallsStillFail) {
  Renderer r;
  ASSERT_TRUE(r.CreateHeadless(kWidth, kHeight));
  r.HoldUnchangedFrames(true);
  Scene scene;
  scene.Make(r);
  scene.Draw(r);
  ASSERT_TRUE(r.Present());
  scene.Draw(r);
  EXPECT_TRUE(r.Unchanged());
  Read(r);
  EXPECT_FALSE(r.Unchanged());
  EXPECT_TRUE(r.Present());
  EXPECT_FALSE(r.DrawTexture(9999, 1, 1, 1, 1));
  EXPECT_FALSE(r.DrawTriangleStrip(scene.strip, 9999));
  EXPECT_TRUE(r.DrawTexture(0, 1, 1, 1, 1)) << "no picture draws nothing and succeeds";
}

}  // namespace
}  // namespace hm::test
