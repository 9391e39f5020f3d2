/*
 * Checks sprite drawing, backdrops, nine-slices, ribbons, particles, animation and the camera,
 * mainly through one shared fixture. A pixel test calls Open to connect a headless renderer,
 * builds objects in the fixture's world, then calls Frame, which runs one world frame and reads
 * the picture back; expected positions come from a hand-made camera projection instead of the
 * Camera's own conversions. Tests of logic alone skip Open and step the world with Frames, or call
 * the curve and damping functions directly. World coordinates have y up and frame pixels have y
 * down, so the helpers and several tests flip y when they go from one to the other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Painting.h"
#include "platform/gfx/Renderer.h"
#include "platform/render/Animation.h"
#include "platform/render/AnimationCurve.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRibbon.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SmoothDamp.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "support/case_name.h"
#include "support/scene_fixture.h"

namespace hm::test {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kYellow{1, 1, 0, 1};
constexpr Color kMagenta{1, 0, 1, 1};
constexpr Color kCyan{0, 1, 1, 1};

// Alpha is left out of the text because Near does not compare it either.
std::string Show(Color c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Compares red, green and blue separately and ignores alpha. The default 0.06 is about 15 steps of
// an 8-bit channel, which leaves room for blending and rounding but still tells the test colours
// apart.
bool Near(Color a, Color b, float tolerance = 0.06f) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance;
}

void ExpectPixel(const Image& frame, int x, int y, Color expected, const std::string& where) {
  const Color got = frame.GetPixel(x, y);
  EXPECT_TRUE(Near(got, expected)) << where << " at (" << x << "," << y << "): expected "
                                   << Show(expected) << ", got " << Show(got);
}

/// Bounds [x0, x1) x [y0, y1) in Renderer pixels of the pixels of that colour.
struct Bounds {
  // x1 and y1 lie one past the last match, so x1 - x0 is the width. With nothing found all five
  // values are 0, so callers look at count first.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0, count = 0;
};

Bounds FindColor(const Image& frame, Color color) {
  // Starts inside out, with the minimum at the far corner and the maximum at 0, so the first match
  // sets all four edges. One lone match at (3, 4) gives x 3 to 4, y 4 to 5 and a count of 1.
  Bounds b{frame.Width(), frame.Height(), 0, 0, 0};
  for (int y = 0; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x) {
      // The tolerance is tighter than Near's default, so edge pixels blended with the background
      // do not widen the box.
      if (!Near(frame.GetPixel(x, y), color, 0.02f)) continue;
      b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1),
           b.count + 1};
    }
  // Without a match b still holds its inside-out start values, which must not reach a caller as if
  // they were edges.
  return b.count ? b : Bounds{};
}

class RenderTest : public ::testing::Test {
 protected:
  /// A camera at (0, 0, -10) of size 5 clearing to black, like the game's default view.
  void SetUp() override { camera = Camera::CreateMain(world, {0, 0, -10}, 5, Color::Black()); }

  // Connects the renderer to both of its users: the library, which then uploads the sprites it
  // already holds, and the world's RenderSystem, which draws with it. Sprites may therefore be
  // made before or after this call.
  void Open(int width, int height) {
    ASSERT_TRUE(renderer.CreateHeadless(width, height));
    library.SetRenderer(&renderer);
    RenderSystem::Of(world).renderer = &renderer;
  }

  // A one-colour sprite of w x h pixels. The name must be new to this test's library, since Create
  // answers a taken name with nullptr.
  std::shared_ptr<const Sprite> Solid(const std::string& name, int w, int h, Color color,
                                      SpriteOptions options = {}) {
    // Overrides whatever the caller passed, so the edges stay hard and FindColor can measure them.
    options.smooth = false;
    return library.Create(name, Image(w, h, color), options);
  }

  // The object and its SpriteRenderer belong to the world; the returned pointer is good only until
  // the object is destroyed.
  SpriteRenderer* AddSprite(std::shared_ptr<const Sprite> sprite, Vec3 position,
                            const std::string& name = "Sprite") {
    Object* o = world.CreateObject(name);
    o->SetPosition(position);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = std::move(sprite);
    return r;
  }

  // Advances the world without reading pixels back, so it also works when Open was not called.
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) world.RunFrame(dt);
  }

  // Each call moves the world on by kFrame before it reads the pixels, so two calls show two
  // successive moments. It needs Open first.
  Image Frame() {
    world.RunFrame(kFrame);
    Image frame;
    // EXPECT instead of ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(renderer.ReadPixels(frame));
    return frame;
  }

  /// Where a world point lands in Renderer pixels, worked out from the camera by hand.
  Vec2 Expected(Vec2 p) const {
    const float w = static_cast<float>(renderer.PixelWidth()), h = static_cast<float>(renderer.PixelHeight());
    // Pixels per world unit. orthographicSize is half the view's height, so 720 pixels at size 5
    // give 720 / 10 = 72. Width plays no part in the scale.
    const float k = h / (2 * camera->orthographicSize);
    const Vec3 c = camera->object().Position();
    // The subtraction from h turns y up into y down. At 1280x720 with the camera over the origin,
    // (2, 1) lands at x = 2 * 72 + 640 = 784 and y = 720 - (72 + 360) = 288.
    return {(p.x - c.x) * k + w / 2, h - ((p.y - c.y) * k + h / 2)};
  }

  Renderer renderer;    // outlives the library, which frees its textures on it
  SpriteLibrary library;
  // Declared after the renderer and the library, so it is destroyed before them and its objects
  // never outlive the renderer they point to.
  World world;
  // Owned by an object in the world and set by SetUp before each test body.
  Camera* camera = nullptr;
};

// ---------------------------------------------------------------- placement on screen

struct PlacementCase {
  const char* name;
  int width, height;
  // In pixels of the picture; with the default pixelsPerUnit, 100 of them make one world unit.
  int spriteW, spriteH;
  // A fraction of the picture, with y counted from the bottom: {0.5, 0} is the middle of the lower
  // edge.
  Vec2 pivot;
  Vec2 position;
  // Degrees, counter-clockwise.
  float rotation;
  Vec2 scale;
  Vec2 worldMin, worldMax;  ///< where the picture must cover, world units
};

class SpritePlacementTest : public RenderTest, public ::testing::WithParamInterface<PlacementCase> {};

// Draws one red sprite and compares the box of red pixels with the projected world rectangle. In
// the 1280x720 scaled case the rectangle (1.8, 0.9) to (2.2, 1.1) should span x 769.6 to 798.4 and
// y 280.8 to 295.2.
TEST_P(SpritePlacementTest, SpriteCoversItsWorldRectangleOnScreen) {
  const PlacementCase& c = GetParam();
  Open(c.width, c.height);
  SpriteOptions options;
  options.pivot = c.pivot;
  SpriteRenderer* r = AddSprite(Solid("red", c.spriteW, c.spriteH, kRed, options), {c.position, 0});
  r->object().SetRotation(c.rotation);
  r->object().SetLocalScale(c.scale);

  const Bounds b = FindColor(Frame(), kRed);
  // The top left on screen pairs the smallest x with the largest world y, since y changes
  // direction between the two.
  const Vec2 topLeft = Expected({c.worldMin.x, c.worldMax.y});
  const Vec2 bottomRight = Expected({c.worldMax.x, c.worldMin.y});
  // Stops here when nothing was found; the zero box would only add four misleading edge failures.
  ASSERT_GT(b.count, 0) << "nothing drawn";
  // The software renderer truncates fractional edges, so allow a pixel and a half.
  constexpr double kEdge = 1.5;
  EXPECT_NEAR(b.x0, topLeft.x, kEdge);
  EXPECT_NEAR(b.y0, topLeft.y, kEdge);
  EXPECT_NEAR(b.x1, bottomRight.x, kEdge);
  EXPECT_NEAR(b.y1, bottomRight.y, kEdge);
}

// The first two cases expect the same world rectangle at two resolutions, which shows the scale
// following the screen height: 108 pixels per unit at 1080 and 72 at 720. In the turned case a bar
// of 0.4 x 0.1 units stands on (-3, -2), hence x -3.05 to -2.95 and y -2 to -1.6.
INSTANTIATE_TEST_SUITE_P(
    Screens, SpritePlacementTest,
    ::testing::Values(
        // 20 px at 100 px per unit is 0.2 units, doubled in x by the scale.
        PlacementCase{"scaled_1920x1080", 1920, 1080, 20, 20, {0.5f, 0.5f}, {2, 1}, 0, {2, 1}, {1.8f, 0.9f}, {2.2f, 1.1f}},
        PlacementCase{"scaled_1280x720", 1280, 720, 20, 20, {0.5f, 0.5f}, {2, 1}, 0, {2, 1}, {1.8f, 0.9f}, {2.2f, 1.1f}},
        // Pivot at the left end, turned a quarter counter-clockwise: the bar points up.
        PlacementCase{"turned_a_quarter", 1280, 720, 40, 10, {0.0f, 0.5f}, {-3, -2}, 90, {1, 1}, {-3.05f, -2}, {-2.95f, -1.6f}},
        // Negative scales mirror about the pivot: the bar grows left, then down.
        PlacementCase{"mirrored_in_x", 1280, 720, 40, 10, {0.0f, 0.5f}, {1, 1}, 0, {-1, 1}, {0.6f, 0.95f}, {1, 1.05f}},
        PlacementCase{"mirrored_in_y", 1280, 720, 10, 40, {0.5f, 0.0f}, {1, 1}, 0, {1, -1}, {0.95f, 0.6f}, {1.05f, 1}}),
    CaseName());

// Runs one world through a chain of changes and looks at the centre pixel after each, so an order
// left over from an earlier frame would show as the wrong colour on top.
TEST_F(RenderTest, DrawOrderFollowsEveryChangeBetweenFrames) {
  Open(320, 180);
  SpriteRenderer* red = AddSprite(Solid("red", 50, 50, kRed), {0, 0, 0}, "red");
  SpriteRenderer* green = AddSprite(Solid("green", 50, 50, kGreen), {0, 0, 0}, "green");
  // Filled in by one step and destroyed by the next. The lambdas capture it by reference, so it
  // has to live as long as the steps do, and nothing may use it after the destroying step.
  SpriteRenderer* blue = nullptr;
  struct Step {
    const char* what;
    std::function<void()> change;
    Color top;
  };
  // The steps build on each other and cannot be reordered. Raising green to order 1 only ties it
  // with red, for example; it wins because it also moves to z -1, nearer to the camera at z -10,
  // and that is still why it wins when enabled again at the end.
  const Step steps[] = {
      {"equal keys: the later one on top", [] {}, kGreen},
      {"unchanged frame", [] {}, kGreen},
      {"sorting order raised", [&] { red->sortingOrder = 1; }, kRed},
      {"the other moved nearer", [&] { green->sortingOrder = 1; green->object().SetPosition(Vec3{0, 0, -1}); }, kGreen},
      {"the nearer one disabled", [&] { green->SetEnabled(false); }, kRed},
      {"a new one on top", [&] { blue = AddSprite(Solid("blue", 50, 50, kBlue), {0, 0, 0}, "blue");
                                blue->sortingOrder = 2; }, kBlue},
      {"the new one destroyed", [&] { world.Destroy(&blue->object()); }, kRed},
      {"enabled again", [&] { green->SetEnabled(true); }, kGreen},
  };
  for (const Step& step : steps) {
    step.change();
    // (160, 90) is the middle of the 320x180 frame. The sprites are 0.5 units wide, 9 pixels at 18
    // per unit, so they all cover it.
    ExpectPixel(Frame(), 160, 90, step.top, step.what);
  }
}

// ---------------------------------------------------------------- sprites at the screen's edge

struct EdgeCase {
  const char* name;
  Vec2 position;  ///< world units; the view is 10 high and about 17.8 wide
  float rotation;
  int shown;  ///< pixels of the sprite expected on screen: 0, or at least this many
};

class SpriteEdgeTest : public RenderTest, public ::testing::WithParamInterface<EdgeCase> {};

// Guards the decision to leave out sprites beyond the view: one that reaches in by a corner must
// still be drawn, and one that misses the view must leave no red pixel.
TEST_P(SpriteEdgeTest, PartlyVisibleSpritesDrawAndHiddenOnesDoNot) {
  const EdgeCase& c = GetParam();
  Open(1280, 720);
  // A bar 2 units long and 0.2 wide, pivot in the middle.
  SpriteRenderer* r = AddSprite(Solid("bar", 200, 20, kRed), {c.position, 0});
  r->object().SetRotation(c.rotation);
  const Bounds b = FindColor(Frame(), kRed);
  if (c.shown == 0) {
    EXPECT_EQ(b.count, 0) << c.name;
  } else {
    // The counts are floors well under the real area. With its centre at -9.5 the bar ends at
    // -8.5, 0.39 units inside the edge, which is about 28 x 14 pixels against the 100 asked for.
    EXPECT_GE(b.count, c.shown) << c.name;
  }
}

// The turned bar at (9.3, -5.3) has its inner end at about (8.59, -4.59), inside the corner at
// (8.89, -5). The last case lies flat at 5.3 and reaches down to 5.2 only, while a square or
// circle around its half length of 1 would reach 4.3 and count as visible.
INSTANTIATE_TEST_SUITE_P(
    Edges, SpriteEdgeTest,
    ::testing::Values(
        // Centre beyond the left edge (-8.9), its right end still in view.
        EdgeCase{"CentreOffTheLeft", {-9.5f, 0}, 0, 100},
        // Centre above the top (5): only the upright bar's lower half reaches in.
        EdgeCase{"UprightOverTheTop", {0, 5.5f}, 90, 100},
        // Turned 45 degrees with its centre past the corner, one end inside.
        EdgeCase{"TurnedAcrossTheCorner", {9.3f, -5.3f}, -45, 10},
        EdgeCase{"WhollyBelow", {0, -5.5f}, 0, 0},
        EdgeCase{"WhollyRight", {10.2f, 0}, 0, 0},
        // Its box would reach the view if it were not turned away from it.
        EdgeCase{"TurnedAwayFromTheTop", {0, 5.3f}, 0, 0}),
    CaseName());

// Draws the same scene with backdrop off and on and wants equal pictures, so within the board's
// own area the flag may change nothing that can be seen.
TEST_F(RenderTest, BackdropLooksLikeThePlainSpriteAndFollowsTheCamera) {
  Open(320, 180);
  Image stripes(40, 20, kBlue);
  for (int x = 0; x < 40; x += 4)
    for (int y = 0; y < 20; ++y) stripes.SetPixel(x, y, kYellow);
  SpriteOptions options;
  options.smooth = false;
  options.pixelsPerUnit = 2;  // 20 x 10 units: more than the view
  SpriteRenderer* board = AddSprite(library.Create("stripes", stripes, options), {0, 0, 10});
  // Puts the board behind the red sprite by sorting order, so the comparison also shows that the
  // backdrop does not cover what is in front of it.
  board->sortingOrder = -100;
  AddSprite(Solid("red", 20, 20, kRed), {0, 0, 0});
  // The second view still lies within the board: past it, the backdrop repeats (below).
  for (Vec3 at : {Vec3{0, 0, -10}, Vec3{0.9f, 0, -10}}) {
    // The view reaches 8.89 units to each side, so with the camera at x 0.9 it ends at 9.79, just
    // short of the board's edge at 10.
    camera->object().SetPosition(at);
    board->backdrop = false;
    const Image plain = Frame();
    board->backdrop = true;
    const Image drawn = Frame();
    // Differences are counted and checked once per camera place, so a fault gives one message
    // instead of one for each pixel.
    int differing = 0;
    for (int y = 0; y < plain.Height(); ++y)
      for (int x = 0; x < plain.Width(); ++x)
        if (!Near(plain.GetPixel(x, y), drawn.GetPixel(x, y), 0.01f)) ++differing;
    EXPECT_EQ(differing, 0) << "camera at x " << at.x;
  }
}

// A camera that reaches past the board (zoomed onto something beyond its edge, or moved away
// altogether) sees the board again, mirrored at each edge, never the clear colour.
TEST_F(RenderTest, BackdropRepeatsMirroredWhereTheViewReachesPastIt) {
  Open(320, 180);
  // Each texel tells where it is: red across, green down; the blue keeps it off the black clear.
  Image ramp(40, 20);
  // Row 0 is the top of the picture, so green rises from 0 at the top to 1 at the bottom.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) ramp.SetPixel(x, y, Color{x / 39.0f, y / 19.0f, 0.5f, 1});
  SpriteOptions options;
  options.smooth = false;
  options.pixelsPerUnit = 2;  // 20 x 10 units about the origin
  SpriteRenderer* board = AddSprite(library.Create("ramp", ramp, options), {0, 0, 10});
  board->sortingOrder = -100;
  board->backdrop = true;
  // The texel the mirrored repeats put at a world coordinate, along one side of the picture.
  auto texel = [](float world, float half, int texels) {
    // The distance from the board's left or lower edge, measured in whole boards: 0 to 1 is the
    // board itself, 1 to 2 the next repeat, and negative values the repeats on the other side.
    const float t = (world + half) / (2 * half);
    // floor, not a cast, so that negative coordinates also get a fraction from 0 up to 1: t =
    // -0.25 gives k = -1 and f = 0.75.
    const float k = std::floor(t);
    float f = t - k;
    // Odd repeats are mirrored. At world 12.25 with half 10 and 40 texels, t = 1.1125 and f turns
    // from 0.1125 into 0.8875, giving texel 35, the same as at 7.75 on the board. The test is != 0
    // because in C++ -1 % 2 is -1.
    if (static_cast<long>(k) % 2 != 0) f = 1 - f;
    // On an odd boundary f becomes exactly 1 after mirroring, which would give the index texels,
    // one past the last; the clamp brings it back.
    return std::clamp(static_cast<int>(f * static_cast<float>(texels)), 0, texels - 1);
  };
  struct Case {
    const char* what;
    Vec3 at;
  };
  for (const Case& c : {Case{"past the right edge", {8, 0, -10}}, Case{"past the top", {0, 4, -10}},
                        Case{"past a corner", {-9, -6, -10}}, Case{"far away", {47, 23, -10}}}) {
    // The far view is centred more than two board widths from the origin, so it shows repeats
    // beyond the nearest ones.
    camera->object().SetPosition(c.at);
    const Image frame = Frame();
    int wrong = 0;
    // Every third pixel both ways, 107 x 60 samples a view.
    for (int y = 0; y < frame.Height(); y += 3)
      for (int x = 0; x < frame.Width(); x += 3) {
        // Adds 0.5 to use the pixel's centre, and flips y because ScreenToWorldPoint counts it
        // from the bottom. Depth 10 from z -10 is the plane z 0, not the board's z 10, but in an
        // orthographic view x and y do not depend on depth.
        const Vec3 w = camera->ScreenToWorldPoint({x + 0.5f, frame.Height() - (y + 0.5f), 10});
        // texel counts y from the lower edge while picture rows count from the top, hence 19 minus
        // the result.
        const int tx = texel(w.x, 10, 40), ty = 19 - texel(w.y, 5, 20);
        // The default tolerance forgives a sample that falls on a texel border: one row off
        // changes green by 1/19 = 0.053, under 0.06, while two rows off would fail.
        if (!Near(frame.GetPixel(x, y), ramp.GetPixel(tx, ty))) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << c.what;
  }
}

// The saw zooms the camera onto stickmen past the board's edge at any size and place: where a
// repeat meets the next, not one pixel of the clear colour shows between them.
TEST_F(RenderTest, BackdropRepeatsMeetWithoutASeamAtAnyZoom) {
  Open(640, 360);
  SpriteOptions options;
  // Gives 33.33 pixels per unit, so the board is 30.72 x 17.28 units. Centred on (0, 1.8), it ends
  // at x 15.36 and runs from y -6.84 to y 10.44.
  options.pixelsPerUnit = 1024 / 30.72f;  // the boards' own size and scale
  SpriteRenderer* board = AddSprite(library.Create("plain", Image(1024, 576, kBlue), options), {0, 1.8f, 10});
  board->sortingOrder = -100;
  board->backdrop = true;
  int seams = 0;
  std::string first;
  // 48 views placed around the board's right, lower and upper edges, so the places where repeats
  // meet fall at many different fractions of a pixel.
  for (float size : {8.0f, 2.8f, 1.9f})
    for (float x : {14.1f, 14.84f, 15.58f, 16.32f})
      for (float y : {-7.0f, -6.37f, 9.93f, 10.61f}) {
        camera->orthographicSize = size;
        camera->object().SetPosition(Vec3{x, y, -10});
        const Image frame = Frame();
        int off = 0;
        // Looks at every pixel, since a seam may be only one pixel wide and sampling could step
        // over it.
        for (int py = 0; py < frame.Height(); ++py)
          for (int px = 0; px < frame.Width(); ++px)
            if (!Near(frame.GetPixel(px, py), kBlue)) ++off;
        if (off == 0) continue;
        // seams counts views, not pixels. Only the first bad view is described; the others just
        // raise the count.
        if (seams++ == 0)
          first = "size " + std::to_string(size) + " at (" + std::to_string(x) + ", " + std::to_string(y) + "): " +
                  std::to_string(off) + " pixels";
      }
  EXPECT_EQ(seams, 0) << "views with a seam; the first " << first;
}

// ---------------------------------------------------------------- camera

TEST_F(RenderTest, CameraConversionsRoundTripAndMatchItsSize) {
  // Gives the screen size directly, so the conversions can be tested with no renderer at all.
  RenderSystem::Of(world).screen = {1280, 720};
  camera->object().SetPosition(Vec3{1, 2, -10});
  camera->orthographicSize = 4;
  // Half the height times the aspect: 4 * 16 / 9 = 7.11 units.
  const float halfWidth = 4 * 1280.0f / 720.0f;

  EXPECT_FLOAT_EQ(camera->aspect(), 1280.0f / 720.0f);
  EXPECT_EQ(camera->pixelWidth(), 1280);
  const Vec3 centre = camera->WorldToScreenPoint({1, 2, 0});
  EXPECT_FLOAT_EQ(centre.x, 640);
  EXPECT_FLOAT_EQ(centre.y, 360);
  EXPECT_FLOAT_EQ(centre.z, 10) << "z is the depth in front of the camera";
  // Viewport (0, 0) is the lower left corner and (1, 1) the upper right. With the camera at y 2
  // and size 4 they lie at y -2 and 6, and depth 10 from z -10 comes back to z 0.
  const Vec3 low = camera->ViewportToWorldPoint({0, 0, 10});
  const Vec3 high = camera->ViewportToWorldPoint({1, 1, 10});
  EXPECT_NEAR(low.x, 1 - halfWidth, 1e-4);
  EXPECT_NEAR(low.y, -2, 1e-4);
  EXPECT_NEAR(high.x, 1 + halfWidth, 1e-4);
  EXPECT_NEAR(high.y, 6, 1e-4);
  EXPECT_NEAR(low.z, 0, 1e-5);

  // The last point is outside the view, which ends at x 8.11 and y -2, so the conversions must
  // carry on past the screen instead of clamping.
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{-7.5f, 3.25f, 4}, Vec3{12, -9, -2}}) {
    const Vec3 screen = camera->WorldToScreenPoint(p);
    const Vec3 viaScreen = camera->ScreenToWorldPoint(screen);
    const Vec3 viaViewport = camera->ViewportToWorldPoint(camera->ScreenToViewportPoint(screen));
    const Vec3 viewport = camera->WorldToViewportPoint(p);
    const Vec3 back = camera->ViewportToScreenPoint(viewport);
    for (Vec3 q : {viaScreen, viaViewport}) {
      EXPECT_NEAR(q.x, p.x, 1e-4);
      EXPECT_NEAR(q.y, p.y, 1e-4);
      EXPECT_NEAR(q.z, p.z, 1e-4);
    }
    // A looser tolerance than above, because these are pixels in the hundreds, where float
    // rounding is larger than in world units.
    EXPECT_NEAR(back.x, screen.x, 1e-2);
    EXPECT_NEAR(back.y, screen.y, 1e-2);
  }
}

// With the tagged camera inactive, Main falls back to the plain one; once it is active again it
// must win, although the plain camera is still live.
TEST_F(RenderTest, MainCameraPrefersTheTaggedOne) {
  Object* plain = world.CreateObject("Plain");
  plain->AddComponent<Camera>();
  camera->object().SetActive(false);
  EXPECT_EQ(Camera::Main(), plain->GetComponent<Camera>()) << "untagged when no tagged one is live";
  camera->object().SetActive(true);
  EXPECT_EQ(Camera::Main(), camera);
}

// ---------------------------------------------------------------- drawing order

struct SortCase {
  std::string what;
  int firstOrder;
  // The camera stands at z -10 and looks towards larger z, so the smaller z is the nearer one.
  float firstZ;
  int secondOrder;
  float secondZ;
  bool secondEnabled;
  Color expected;  ///< first is red, second green
};

class SortingTest : public RenderTest, public ::testing::WithParamInterface<SortCase> {};

// Stacks two sprites on the same spot, so the centre pixel tells which was drawn last. The second
// is created later, which decides when order and z are both equal.
TEST_P(SortingTest, OverlappingSpritesDrawInOrder) {
  const SortCase& c = GetParam();
  Open(320, 180);
  SpriteRenderer* first = AddSprite(Solid("red", 50, 50, kRed), {0, 0, c.firstZ});
  SpriteRenderer* second = AddSprite(Solid("green", 50, 50, kGreen), {0, 0, c.secondZ});
  first->sortingOrder = c.firstOrder;
  second->sortingOrder = c.secondOrder;
  second->SetEnabled(c.secondEnabled);
  ExpectPixel(Frame(), 160, 90, c.expected, c.what);
}

// The keys rank as sorting order, then nearness, then creation. In the third case the first sprite
// is ten units nearer, yet order 1 puts the second on top.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortingTest,
    ::testing::Values(SortCase{"higher order over later one", 1, 0, 0, 0, true, kRed},
                      SortCase{"nearer z over later farther one", 0, 0, 0, 5, true, kRed},
                      SortCase{"order beats z", 0, -5, 1, 5, true, kGreen},
                      SortCase{"later at equal order and z", 0, 0, 0, 0, true, kGreen},
                      SortCase{"disabled is not drawn", 0, 0, 0, 0, false, kRed}),
    [](const auto& info) {
      // GoogleTest does not allow spaces in parameter names, so "order beats z" becomes
      // order_beats_z. The results have to stay distinct within the suite.
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(RenderTest, OverlayHookDrawsOverTheWorldAndClearUsesTheBackground) {
  Open(320, 180);
  camera->backgroundColor = kBlue;
  AddSprite(Solid("red", 300, 300, kRed), {0, 0, 0});
  // Runs inside the frame once the world is drawn, so the rectangle covers the red sprite and is
  // there when the pixels are read. The sprite is 3 units, 54 pixels, wide around 160, which
  // leaves red visible at 140, outside the rectangle that starts at 150.
  RenderSystem::Of(world).afterWorld = [this] { renderer.FillRect({150, 80, 20, 20}, kYellow); };
  const Image frame = Frame();
  ExpectPixel(frame, 160, 90, kYellow, "overlay");
  ExpectPixel(frame, 140, 90, kRed, "world");
  ExpectPixel(frame, 5, 5, kBlue, "background");
}

// ---------------------------------------------------------------- nine-slice

class NineSliceTest : public RenderTest, public ::testing::WithParamInterface<bool> {};

// Stretches a small bordered picture to a large panel and probes the corners, an edge and the
// middle, both plain and flipped.
TEST_P(NineSliceTest, CornersKeepTheirSizeWhileTheMiddleStretches) {
  const bool flip = GetParam();
  Open(1280, 720);
  // 30 x 30 with 10 px borders: four corner colours, green edges, a blue middle.
  Image picture(30, 30, kGreen);
  picture.FillRect(10, 10, 10, 10, kBlue, 0.01f);
  picture.FillRect(0, 0, 10, 10, kRed, 0.01f);
  picture.FillRect(20, 0, 10, 10, kYellow, 0.01f);
  picture.FillRect(0, 20, 10, 10, kMagenta, 0.01f);
  picture.FillRect(20, 20, 10, 10, kCyan, 0.01f);
  SpriteOptions options;
  // At 10 pixels per unit a 10 pixel border is 1 unit wide whatever the panel's size, and that is
  // what the corners have to keep.
  options.pixelsPerUnit = 10;
  options.border = {10, 10, 10, 10};
  options.smooth = false;
  SpriteRenderer* r = AddSprite(library.Create("panel", picture, options), {0, 0, 0});
  r->drawMode = SpriteDrawMode::Sliced;
  // In world units and used by the sliced mode; the picture alone would be only 3 x 3 units.
  r->size = {12, 6};
  r->flipX = flip;

  // 72 px per unit: the panel is 864 x 432 px from (208, 144); each corner 1 unit = 72 px.
  const Image frame = Frame();
  const int left = 208, top = 144, right = 208 + 864, bottom = 144 + 432;
  // flipX swaps left and right but leaves top and bottom, so the corner colours trade places only
  // within their row.
  const Color topLeft = flip ? kYellow : kRed, topRight = flip ? kRed : kYellow;
  const Color bottomLeft = flip ? kCyan : kMagenta, bottomRight = flip ? kMagenta : kCyan;
  // 36 is half of the 72 pixel corner, so these four probes sit at the corners' centres.
  ExpectPixel(frame, left + 36, top + 36, topLeft, "top-left corner");
  ExpectPixel(frame, right - 36, top + 36, topRight, "top-right corner");
  ExpectPixel(frame, left + 36, bottom - 36, bottomLeft, "bottom-left corner");
  ExpectPixel(frame, right - 36, bottom - 36, bottomRight, "bottom-right corner");
  // The software renderer may sample a mirrored picture one texel (7 px here) off.
  ExpectPixel(frame, left + 62, top + 36, topLeft, "inside the corner's 72 px");
  // 80 leaves 8 pixels after the corner, a little more than the 7.2 pixels of one texel, so a
  // sample one texel off still finds the edge's green.
  ExpectPixel(frame, left + 80, top + 36, kGreen, "past the corner");
  ExpectPixel(frame, left + 432, top + 36, kGreen, "top edge");
  ExpectPixel(frame, left + 432, top + 216, kBlue, "middle");
}

INSTANTIATE_TEST_SUITE_P(Flip, NineSliceTest, ::testing::Bool());

// Checks the cut lines as numbers, with no drawing, for a size too small to hold its borders.
TEST_F(RenderTest, NineSliceBordersShrinkWhenTheSizeIsTooSmall) {
  SpriteOptions options;
  options.pixelsPerUnit = 10;
  // The first two values are the borders across the width and the last two those across the
  // height, as the xs and ys below show.
  options.border = {10, 10, 5, 5};
  SpriteRenderer* r = AddSprite(library.Create("panel", Image(30, 30, kGreen), options), {0, 0, 0});
  r->drawMode = SpriteDrawMode::Sliced;
  r->size = {1, 4};
  const QuadGrid grid = r->Grid();
  ASSERT_EQ(grid.xs.size(), 4u);
  // The grid runs from -0.5 to 0.5 around the pivot. Two borders of 1 unit do not fit into 1, so
  // both shrink to 0.5 and the inner lines meet at 0, leaving the middle without width.
  EXPECT_FLOAT_EQ(grid.xs[1], 0.0f) << "two 1-unit borders share a 1-unit width";
  EXPECT_FLOAT_EQ(grid.xs[2], 0.0f);
  // The height runs from -2 to 2 and the borders need 1 unit of its 4, so they keep their 0.5 and
  // the lines stand at -1.5 and 1.5. Each direction shrinks on its own.
  EXPECT_FLOAT_EQ(grid.ys[1], -1.5f) << "0.5-unit borders fit in 4 units";
  EXPECT_FLOAT_EQ(grid.ys[2], 1.5f);
}

// ---------------------------------------------------------------- sprite library

TEST_F(RenderTest, LibraryMakesSpritesWithoutRendererAndUploadsWhenOneArrives) {
  SpriteOptions options;
  options.pixelsPerUnit = 50;
  // 100 x 25 pixels at 50 per unit make 2 x 0.5 world units, known without a texture.
  auto sprite = Solid("blob", 100, 25, kRed, options);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture, 0u);
  EXPECT_FLOAT_EQ(sprite->WorldSize().x, 2.0f);
  EXPECT_FLOAT_EQ(sprite->WorldSize().y, 0.5f);
  EXPECT_EQ(library.Find("blob"), sprite);

  // A refused Create leaves the library as it was: the first "blob" stays and the count does not
  // grow.
  EXPECT_EQ(library.Create("blob", Image(4, 4, kRed)), nullptr) << "taken name";
  EXPECT_EQ(library.Create("empty", Image()), nullptr);
  EXPECT_EQ(library.Count(), 1u);

  // Attaching the renderer uploads the sprite made before it, in place, so the pointer already
  // held sees the new texture.
  Open(64, 64);
  EXPECT_NE(sprite->texture, 0u);
  EXPECT_EQ(renderer.Size(sprite->texture).width, 100);
  // Kept aside because detaching sets the sprite's own id to 0, and the old id is needed to ask
  // the renderer whether the texture is gone.
  const TextureId old = sprite->texture;
  library.SetRenderer(nullptr);
  EXPECT_EQ(sprite->texture, 0u);
  EXPECT_EQ(renderer.Size(old).width, 0) << "texture freed";
}

/// A picture with something in every corner and a gradient, so any misplaced texel shows; it
/// pauses after each stroke and counts how often it was started.
Painting Checker(int w, int h, int* starts) {
  // The count lives in the test, reached by pointer, so it must stay alive until the painting has
  // ended.
  ++*starts;
  Image img(w, h, kBlue);
  img.FillRect(0, 0, w * 0.5f, h * 0.5f, kRed, 0.01f);
  // The two pauses cut the work into three strokes, the number that the tests calling PaintStep
  // rely on.
  co_await Painting::Pause{};
  img.FillRect(w * 0.5f, h * 0.5f, w * 0.5f, h * 0.5f, Paint::Linear(0, 0, kGreen, w, h, kYellow), 0.01f);
  co_await Painting::Pause{};
  img.FillCircle(w * 0.5f, h * 0.5f, h * 0.2f, kMagenta);
  co_return img;
}

TEST_F(RenderTest, LazySpriteKnowsItsSizeAndPaintsOnceWhenFirstDrawn) {
  Open(200, 100);
  int starts = 0;
  SpriteOptions options;
  options.pixelsPerUnit = 10;
  options.smooth = false;
  // The painter is a function that makes a new Painting at each call, so painting again would
  // raise starts. The 40 x 20 given here is what the sprite reports until it is painted, and the
  // picture has to match it.
  auto lazy = library.CreateLazy("lazy", 40, 20, [&starts] { return Checker(40, 20, &starts); }, options);
  ASSERT_NE(lazy, nullptr);
  EXPECT_EQ(lazy->width, 40);
  EXPECT_FLOAT_EQ(lazy->WorldSize().x, 4.0f);
  EXPECT_FLOAT_EQ(lazy->WorldSize().y, 2.0f);
  EXPECT_FALSE(lazy->Painted());
  EXPECT_EQ(starts, 0) << "neither making it nor asking its size paints it";

  int eagerStarts = 0;
  // Finish runs the painting through all its pauses at once and gives the finished picture.
  auto eager = library.Create("eager", Checker(40, 20, &eagerStarts).Finish(), options);
  SpriteRenderer* shown = AddSprite(eager, {0, 0, 0});
  const Image eagerFrame = Frame();
  // Only the sprite changes between the two frames; object, place and camera stay, so any
  // difference comes from the lazy path.
  shown->sprite = lazy;
  const Image lazyFrame = Frame();
  EXPECT_TRUE(lazy->Painted());
  EXPECT_EQ(starts, 1);
  ASSERT_EQ(lazyFrame.Width(), eagerFrame.Width());
  int differing = 0;
  // Exact equality and not Near: both ways must give the same values, not just similar ones.
  for (int y = 0; y < lazyFrame.Height(); ++y)
    for (int x = 0; x < lazyFrame.Width(); ++x) differing += !(lazyFrame.GetPixel(x, y) == eagerFrame.GetPixel(x, y));
  EXPECT_EQ(differing, 0) << "the lazily painted sprite draws exactly as the eager one";
  Frame();
  EXPECT_EQ(starts, 1) << "painted once";
}

// An effect's copies wait in plain view, wholly clear, until they play: they leave the frame as it
// is and their picture unpainted, until they show.
TEST_F(RenderTest, AWhollyClearSpriteIsNotPaintedUntilItShows) {
  Open(200, 100);
  int starts = 0;
  SpriteOptions options;
  options.pixelsPerUnit = 10;
  auto lazy = library.CreateLazy("lazy", 40, 20, [&starts] { return Checker(40, 20, &starts); }, options);
  // Taken before the sprite exists, as the reference for a frame it leaves untouched.
  const Image empty = Frame();
  SpriteRenderer* waiting = AddSprite(lazy, {0, 0, 0});
  // Alpha 0 alone must keep it from being painted; the renderer is enabled and the sprite is in
  // the middle of the view.
  waiting->color = {1, 1, 1, 0};
  const Image clear = Frame();
  EXPECT_EQ(starts, 0) << "painted for nothing";
  int differing = 0;
  for (int y = 0; y < clear.Height(); ++y)
    for (int x = 0; x < clear.Width(); ++x) differing += !(clear.GetPixel(x, y) == empty.GetPixel(x, y));
  EXPECT_EQ(differing, 0) << "a clear sprite leaves the frame as it is";
  // Any visible alpha is enough to trigger the painting, in the same frame that first shows it.
  waiting->color = {1, 1, 1, 0.5f};
  const Image shown = Frame();
  EXPECT_EQ(starts, 1);
  // (100, 50) is the centre of the frame, where the 40 x 20 pixel sprite lies at 10 pixels per
  // unit.
  EXPECT_FALSE(shown.GetPixel(100, 50) == empty.GetPixel(100, 50)) << "shown once it is not clear";
}

TEST_F(RenderTest, LazySpritePaintedInStepsIsTheSamePictureAndIsUploadedToTheRendererOfTheMoment) {
  int starts = 0;
  auto lazy = library.CreateLazy("lazy", 40, 20, [&starts] { return Checker(40, 20, &starts); });
  ASSERT_NE(lazy, nullptr);
  // PaintStep does one stroke and answers true only when nothing is left, so this picture of three
  // strokes gives false, false, true.
  EXPECT_FALSE(lazy->PaintStep());
  EXPECT_FALSE(lazy->PaintStep());
  EXPECT_FALSE(lazy->Painted()) << "one stroke is still to come";
  Open(64, 64);  // a renderer arrives halfway
  EXPECT_TRUE(lazy->PaintStep());
  EXPECT_TRUE(lazy->Painted());
  EXPECT_TRUE(lazy->PaintStep()) << "a painted sprite has nothing left to do";
  EXPECT_EQ(starts, 1);
  // The painting began without a renderer, so the one to upload to has to be looked up at the end
  // and not at the start.
  EXPECT_NE(lazy->texture, 0u) << "uploaded to the renderer attached when the painting ended";
  EXPECT_EQ(renderer.Size(lazy->texture).width, 40);

  int wholeStarts = 0;
  const Image whole = Checker(40, 20, &wholeStarts).Finish();
  const Image& stepped = lazy->Picture();
  ASSERT_EQ(stepped.Width(), whole.Width());
  // Four values a pixel, compared one by one: pausing between strokes must not change the picture.
  EXPECT_TRUE(std::equal(whole.Data(), whole.Data() + 40 * 20 * 4, stepped.Data()));

  library.SetRenderer(nullptr);
  EXPECT_EQ(lazy->Texture(), 0u) << "detached like any other sprite";
}

// A large picture goes up a band of rows a step after its last stroke, so no step uploads all
// of it; a renderer detached and attached again halfway gets the whole picture all the same.
TEST_F(RenderTest, LargeLazySpriteIsUploadedABandAStepAndDrawsAsTheEagerOne) {
  Open(200, 100);
  int starts = 0;
  SpriteOptions options;
  options.smooth = false;
  auto lazy = library.CreateLazy("big", 600, 400, [&starts] { return Checker(600, 400, &starts); }, options);
  // For the small picture the third stroke was the last step; here it is not, because the upload
  // still has to follow.
  for (int stroke = 0; stroke < 3; ++stroke) EXPECT_FALSE(lazy->PaintStep()) << "stroke " << stroke;
  EXPECT_FALSE(lazy->Painted()) << "painted, not uploaded yet";
  EXPECT_FALSE(lazy->PaintStep()) << "the first band";
  EXPECT_NE(lazy->texture, 0u);
  // Detaching loses the uploaded rows but not the finished picture, so the upload can begin again
  // without another painting, which starts confirms below.
  library.SetRenderer(nullptr);
  EXPECT_EQ(lazy->texture, 0u) << "the half-uploaded texture goes with its renderer";
  library.SetRenderer(&renderer);
  // Counts the steps that answer false. The closing one answers true and is not counted, so 2
  // means at least three steps of upload.
  int bands = 0;
  while (!lazy->PaintStep()) ++bands;
  EXPECT_GE(bands, 2) << "the rest in bands again";
  EXPECT_TRUE(lazy->Painted());
  EXPECT_EQ(starts, 1) << "painted once";

  int eagerStarts = 0;
  auto eager = library.Create("eager", Checker(600, 400, &eagerStarts).Finish(), options);
  SpriteRenderer* shown = AddSprite(eager, {0, 0, 0});
  const Image eagerFrame = Frame();
  shown->sprite = lazy;
  const Image lazyFrame = Frame();
  ASSERT_EQ(lazyFrame.Width(), eagerFrame.Width());
  // Byte-for-byte equal frames show that no band was skipped, doubled or put in the wrong rows.
  EXPECT_TRUE(std::equal(eagerFrame.Data(), eagerFrame.Data() + eagerFrame.Width() * eagerFrame.Height() * 4,
                         lazyFrame.Data()));
}

TEST_F(RenderTest, LazySpritesThatCannotBeShownSayWhy) {
  Open(64, 64);
  // A missing painter or a side of 0 is refused at once. A wrong picture size, below, cannot be
  // known until the painter has run.
  EXPECT_EQ(library.CreateLazy("none", 10, 10, nullptr), nullptr) << "no painter";
  EXPECT_EQ(library.CreateLazy("flat", 10, 0, [] { return Painting::Whole([] { return Image(4, 4, kRed); }); }),
            nullptr);
  auto wrong = library.CreateLazy("wrong", 10, 10, [] { return Painting::Whole([] { return Image(4, 4, kRed); }); });
  ASSERT_NE(wrong, nullptr);
  // The capture has to start before Texture, because that call does the painting and writes the
  // message.
  testing::internal::CaptureStderr();
  EXPECT_EQ(wrong->Texture(), 0u) << "a picture of another size is not drawn";
  EXPECT_NE(testing::internal::GetCapturedStderr().find("painted 4x4, not its 10x10"), std::string::npos);
  EXPECT_TRUE(wrong->Painted()) << "and not painted again";

  // The shared pointer keeps the sprite alive after the library has let go of it, so it can still
  // be asked for its picture.
  auto removed = library.CreateLazy("removed", 4, 4, [] { return Painting::Whole([] { return Image(4, 4, kRed); }); });
  library.Remove("removed");
  EXPECT_EQ(removed->Texture(), 0u) << "a removed sprite paints but has no renderer to go to";
  EXPECT_EQ(removed->Picture().Width(), 4);
}

// Without Open the frames still run and the draw order is still worked out, but the hook after the
// world is not called, as nothing is drawn.
TEST_F(RenderTest, HeadlessWorldRunsWithoutRenderer) {
  AddSprite(Solid("red", 10, 10, kRed), {0, 0, 0});
  bool overlay = false;
  RenderSystem::Of(world).afterWorld = [&] { overlay = true; };
  Frames(3);
  EXPECT_FALSE(overlay);
  EXPECT_EQ(RenderSystem::Of(world).DrawOrder().size(), 1u);
}

// ---------------------------------------------------------------- ribbon

TEST_F(RenderTest, RibbonDrawsAlongItsPath) {
  Open(640, 360);
  auto* ribbon = world.CreateObject("Trail")->AddComponent<LineRibbon>();
  // A peak from (-4, -2) up to (0, 2) and down again. At 36 pixels per unit the 0.5 width is 18
  // pixels.
  ribbon->points = {{-4, -2}, {0, 2}, {4, -2}};
  ribbon->startWidth = ribbon->endWidth = 0.5f;
  ribbon->startColor = ribbon->endColor = kYellow;
  const Image frame = Frame();
  for (Vec2 p : {Vec2{-2, 0}, Vec2{0, 1.9f}, Vec2{2, 0}, Vec2{-3.9f, -1.9f}}) {
    const Vec2 px = Expected(p);
    ExpectPixel(frame, static_cast<int>(px.x), static_cast<int>(px.y), kYellow, "on the path");
  }
  // These lie clear of the ribbon: (-2, 1) is 0.71 from the left slope against a half width of
  // 0.25, and the pointed join at the top ends at about 2 + 0.25 * sqrt 2 = 2.35, below 3.
  for (Vec2 p : {Vec2{0, -2}, Vec2{0, 3}, Vec2{-2, 1}}) {
    const Vec2 px = Expected(p);
    ExpectPixel(frame, static_cast<int>(px.x), static_cast<int>(px.y), Color::Black(), "off the path");
  }
}

TEST_F(RenderTest, RibbonWidthFollowsTheGradientAndJoinsMitre) {
  auto* ribbon = world.CreateObject("Trail")->AddComponent<LineRibbon>();
  ribbon->points = {{0, 0}, {1, 0}, {1, 1}};
  ribbon->startWidth = 0.2f;
  ribbon->endWidth = 0.6f;
  // Point 1 is 1 unit along a path of 2, so the width is 0.2 + 0.5 * (0.6 - 0.2) = 0.4. Length
  // decides, not the point's index.
  EXPECT_FLOAT_EQ(ribbon->WidthAt(1), 0.4f) << "halfway along the length";
  const std::vector<Vec2> outline = ribbon->Outline();
  // Two outline points for each path point, the left one before the right one as seen along the
  // path.
  ASSERT_EQ(outline.size(), 6u);
  EXPECT_NEAR(outline[0].y, 0.1f, 1e-5) << "left of the start";
  EXPECT_NEAR(outline[1].y, -0.1f, 1e-5);
  // The corner's mitre reaches half the width times sqrt 2, along the diagonal.
  EXPECT_NEAR(Vec2::Distance(outline[2], {1, 0}), 0.2f * std::sqrt(2.0f), 1e-5);
  // The half width at the corner is 0.2, so its left point is 0.2 to the left of (1, 0) and 0.2
  // above it, on the inner side of the turn.
  EXPECT_NEAR(outline[2].x, 0.8f, 1e-5);
  EXPECT_NEAR(outline[2].y, 0.2f, 1e-5);

  ribbon->widths = {1, 1, 1};
  EXPECT_FLOAT_EQ(ribbon->WidthAt(0), 1.0f) << "per-point widths win";
}

// ---------------------------------------------------------------- particles

ParticleSystem* AddParticles(World& world, const ParticleSettings& settings) {
  // The object is inactive while the component is added and set up, so playback on awake starts
  // with these settings and not with the defaults.
  Object* o = world.CreateObject("Particles");
  o->SetActive(false);
  auto* p = o->AddComponent<ParticleSystem>();
  p->settings = settings;
  o->SetActive(true);
  return p;
}

TEST_F(RenderTest, BurstEmitsItsCountAndParticlesDieAfterTheirLifetime) {
  ParticleSettings s;
  s.looping = false;
  s.duration = 2;
  s.rateOverTime = 0;
  // A time within the cycle and a count: 12 particles right at the start.
  s.bursts = {{0, 12}};
  s.startLifetime = {1, 1};
  ParticleSystem* p = AddParticles(world, s);
  EXPECT_TRUE(p->IsPlaying()) << "playOnAwake";
  Frames(1, 0.1f);
  EXPECT_EQ(p->ParticleCount(), 12);
  Frames(8, 0.1f);
  EXPECT_EQ(p->ParticleCount(), 12) << "0.9 s old";
  Frames(2, 0.1f);
  EXPECT_EQ(p->ParticleCount(), 0) << "past 1 s";
  // Brings the total to 21 frames of 0.1 s, past the 2 s duration, so a system that does not loop
  // has ended.
  Frames(10, 0.1f);
  EXPECT_FALSE(p->IsPlaying()) << "one cycle only";
  EXPECT_EQ(p->ParticleCount(), 0) << "the burst fires once per cycle";
}

TEST_F(RenderTest, RateStopAndClear) {
  ParticleSettings s;
  // One particle per frame of 0.1 s. With lifetimes of 100 s none dies, so the counts below show
  // emission alone.
  s.rateOverTime = 10;
  s.startLifetime = {100, 100};
  s.maxParticles = 15;
  ParticleSystem* p = AddParticles(world, s);
  Frames(10, 0.1f);
  EXPECT_EQ(p->ParticleCount(), 10) << "10 per second for 1 s";
  Frames(10, 0.1f);
  EXPECT_EQ(p->ParticleCount(), 15) << "capped";
  // Clear removes the live particles and Stop ends the emission; each does only its own part, as
  // the end of the test shows, where Stop leaves three alive.
  p->Clear();
  p->Stop();
  Frames(5, 0.1f);
  EXPECT_EQ(p->ParticleCount(), 0) << "stopped";
  p->Play();
  Frames(3, 0.1f);
  p->Stop();
  Frames(3, 0.1f);
  EXPECT_EQ(p->ParticleCount(), 3) << "stopping keeps the live ones";
}

TEST_F(RenderTest, ParticlesFollowTheirSettingsAndReplayWithTheSameSeed) {
  ParticleSettings s;
  s.rateOverTime = 0;
  s.bursts = {{0, 20}};
  s.startSpeed = {1, 3};
  s.coneAngle = 10;
  s.gravityModifier = 1;
  auto run = [&](World& w) {
    // Seeded before the system exists, so both worlds draw the same sequence of random numbers
    // from the start.
    w.random.Seed(7);
    ParticleSystem* p = AddParticles(w, s);
    p->object().SetPosition(Vec3{5, 0, 0});
    for (int i = 0; i < 3; ++i) w.RunFrame(0.1f);
    return p->Particles();
  };
  // Two separate worlds, so nothing left by the first run can affect the second.
  World a;
  const auto first = run(a);
  World b;
  const auto second = run(b);
  ASSERT_EQ(first.size(), 20u);
  ASSERT_EQ(second.size(), 20u);
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].position, second[i].position) << i;
    // Undoes gravity to get the speed at birth back: after three frames of 0.1 s a particle has
    // fallen for two of them, a change of 9.81 * 0.2 = 1.962.
    const Vec2 v = first[i].velocity + Vec2{0, 9.81f * 0.2f};  // two steps of gravity since birth
    // The arguments are x then y on purpose: this measures the angle from straight up, the cone's
    // axis, and not from the x axis.
    EXPECT_LE(std::fabs(std::atan2(v.x, v.y) * kRad2Deg), 10.01f) << "inside the cone";
    EXPECT_GE(v.Length(), 0.99f);
    EXPECT_LE(v.Length(), 3.01f);
    // Allows 1 unit for where a particle is born plus the sideways drift of the fastest one, 3 *
    // 0.2 * sin 10 degrees = 0.104.
    EXPECT_NEAR(first[i].position.x, 5, 1.0f + 3 * 0.2f * std::sin(10 * kDeg2Rad) + 1e-3f);
  }
}

TEST_F(RenderTest, ParticlesDrawWhereTheyAre) {
  Open(320, 180);
  ParticleSettings s;
  // No steady emission, speed or radius, so the one particle from Emit is born at the object's
  // position and should be seen there.
  s.rateOverTime = 0;
  s.startSpeed = {0, 0};
  s.radius = 0;
  s.startSize = {1, 1};
  s.startColor = kCyan;
  ParticleSystem* p = AddParticles(world, s);
  p->object().SetPosition(Vec3{2, 1, 0});
  p->Emit(1);
  // At 18 pixels per unit this is (196, 72); a particle of size 1 covers 18 pixels around it.
  const Vec2 px = Expected({2, 1});
  ExpectPixel(Frame(), static_cast<int>(px.x), static_cast<int>(px.y), kCyan, "particle");
}

// ---------------------------------------------------------------- curves and clips

struct CurveCase {
  std::string what;
  AnimationCurve curve;
  float time;
  float expected;
};

// Outside the keys the nearest key's value holds, and a curve with no keys gives 0. A smooth
// segment follows t * t * (3 - 2t): at 0.25 that is 0.0625 * 2.5 = 0.15625.
TEST(AnimationCurveTest, EvaluatesBetweenAndBeyondItsKeys) {
  // A key's mode governs the stretch that follows it: 1 holds up to time 1 and jumps to 5 exactly
  // there.
  const AnimationCurve stepped{{0, 1, KeyInterpolation::Constant}, {1, 5}};
  const AnimationCurve hill{{0, 0}, {1, 2}, {2, 0}};
  const std::vector<CurveCase> cases = {
      {"linear midpoint", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1.0f},
      {"before the first key", AnimationCurve::Linear(1, 3, 2, 4), -1, 3},
      {"after the last key", AnimationCurve::Linear(1, 3, 2, 4), 9, 4},
      {"constant holds", stepped, 0.99f, 1},
      {"constant reaches the next key", stepped, 1, 5},
      {"smooth halfway", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
      {"smooth eases in", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
      {"smooth top is flat", hill, 1, 2},
      {"empty", AnimationCurve{}, 3, 0},
  };
  for (const CurveCase& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5) << c.what;
}

// x moves 2 units per second for 2 s, so in the tests x is twice the clip's time.
std::shared_ptr<AnimationClip> SlideClip(WrapMode mode) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "slide";
  clip->length = 2;
  clip->wrapMode = mode;
  clip->AddCurve(AnimatedProperty::PositionX, AnimationCurve::Linear(0, 0, 2, 4));
  return clip;
}

struct WrapCase {
  const char* name;
  WrapMode mode;
  int frames;  ///< of 0.1 s
  float x;
  bool playing;
};

class ClipWrapTest : public RenderTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(ClipWrapTest, ClipMovesTheObjectAndWraps) {
  const WrapCase& c = GetParam();
  Object* o = world.CreateObject("Mover");
  auto* a = o->AddComponent<Animation>();
  a->clip = SlideClip(c.mode);
  // The first frame starts the clip at time 0, so the frames after it can be counted as clip time.
  Frames(1, 0.1f);
  EXPECT_FLOAT_EQ(o->LocalPosition().x, 0) << "plays from the start once given its clip";
  Frames(c.frames, 0.1f);
  EXPECT_NEAR(o->LocalPosition().x, c.x, 1e-3);
  EXPECT_EQ(a->IsPlaying(), c.playing);
}

// Loop after 2.5 s is at 0.5 s, x 1; PingPong after 3 s has come back to 1 s, x 2. Once and
// ClampForever both hold x 4 past the end, but only Once stops playing.
INSTANTIATE_TEST_SUITE_P(Modes, ClipWrapTest,
                         ::testing::Values(WrapCase{"once_midway", WrapMode::Once, 10, 2, true},
                                           WrapCase{"once_past_its_end", WrapMode::Once, 30, 4, false},
                                           WrapCase{"loop", WrapMode::Loop, 25, 1, true},
                                           WrapCase{"ping_pong", WrapMode::PingPong, 30, 2, true},
                                           WrapCase{"clamp_forever", WrapMode::ClampForever, 30, 4, true}),
                         CaseName());

TEST_F(RenderTest, ClipDrivesChildrenColourAndPictures) {
  Object* root = world.CreateObject("Root");
  Object* arm = world.CreateObject("Arm", root);
  auto* look = arm->AddComponent<SpriteRenderer>();
  auto first = Solid("a", 2, 2, kRed), second = Solid("b", 2, 2, kGreen);
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "wave";
  clip->length = 1;
  // The last argument names the child to drive, and without it the curve drives the object holding
  // the Animation. "Missing" matches no object, and the clip must still play the rest.
  clip->AddCurve(AnimatedProperty::RotationZ, AnimationCurve::Linear(0, 0, 1, 90), "Arm")
      .AddCurve(AnimatedProperty::ColorA, AnimationCurve::Linear(0, 1, 1, 0), "Arm")
      .AddCurve(AnimatedProperty::ScaleY, AnimationCurve::Linear(0, 1, 1, -1))
      .AddCurve(AnimatedProperty::PositionY, AnimationCurve::Linear(0, 0, 1, 1), "Missing")
      .AddSprites({{0, first}, {0.5f, second}}, "Arm");
  auto* a = root->AddComponent<Animation>();
  a->playAutomatically = false;
  a->clips = {clip};
  Frames(1);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_FALSE(a->Play("nothing"));
  ASSERT_TRUE(a->Play("wave"));
  // Play applies the clip's start at once, before another frame runs.
  EXPECT_EQ(look->sprite, first);
  // Three frames of 0.2 s reach 0.6: rotation 0.6 * 90 = 54, alpha 1 - 0.6 = 0.4, scale 1 - 2 *
  // 0.6 = -0.2, and the second picture, due from 0.5.
  Frames(3, 0.2f);
  EXPECT_NEAR(arm->LocalRotation(), 54, 1e-3);
  EXPECT_NEAR(look->color.a, 0.4f, 1e-5);
  EXPECT_NEAR(root->LocalScale().y, -0.2f, 1e-5);
  EXPECT_FLOAT_EQ(look->color.r, 1) << "other channels untouched";
  EXPECT_EQ(look->sprite, second);
}

TEST_F(RenderTest, UnscaledClipRunsWhileTimeIsStopped) {
  Object* scaled = world.CreateObject("Scaled");
  Object* real = world.CreateObject("Real");
  scaled->AddComponent<Animation>()->clip = SlideClip(WrapMode::Once);
  auto* r = real->AddComponent<Animation>();
  r->unscaledTime = true;
  r->clip = SlideClip(WrapMode::Once);
  // Lets both clips start at 0 while time still runs, so what follows differs only by
  // unscaledTime.
  Frames(1, 0.1f);
  // A time scale of 0 holds the scaled clip at x 0, while the other covers 5 * 0.1 = 0.5 s and
  // reaches x 1.
  world.SetTimeSettings(0, 0.02f);
  Frames(5, 0.1f);
  EXPECT_FLOAT_EQ(scaled->LocalPosition().x, 0);
  EXPECT_NEAR(real->LocalPosition().x, 1, 1e-3);
}

TEST_F(RenderTest, AnimatorStartsItsDefaultStateAndFollowsTriggers) {
  auto idle = SlideClip(WrapMode::Loop);
  idle->name = "idle";
  auto hit = std::make_shared<AnimationClip>();
  hit->name = "hit";
  hit->length = 0.5f;
  // Constant at 3, so y tells whether the hit clip was applied, whatever its time.
  hit->AddCurve(AnimatedProperty::PositionY, AnimationCurve::Linear(0, 3, 0.5f, 3));
  auto controller = std::make_shared<AnimatorController>();
  // The third argument of the "Hit" state is the state to go to when its clip ends; the transition
  // ties the trigger "hit" to that state.
  controller->AddState("Idle", idle).AddState("Hit", hit, "Idle").AddTransition("hit", "Hit");
  controller->defaultState = "Idle";

  Object* o = world.CreateObject("Part");
  auto* animator = o->AddComponent<Animator>();
  Frames(1);
  EXPECT_TRUE(animator->CurrentState().empty());
  // The default state is entered when the controller arrives, without waiting for a frame; until
  // then the current state is empty.
  animator->SetController(controller);
  EXPECT_EQ(animator->CurrentState(), "Idle");
  EXPECT_TRUE(animator->IsPlaying());
  // An unknown state is refused and the current one keeps playing.
  EXPECT_FALSE(animator->Play("Nowhere"));
  EXPECT_EQ(animator->CurrentState(), "Idle");

  ASSERT_TRUE(animator->SetTrigger("hit"));
  EXPECT_EQ(animator->CurrentState(), "Hit");
  EXPECT_FLOAT_EQ(o->LocalPosition().y, 3);
  // 0.6 s, just past the hit clip's 0.5 s, so the state has changed back on its own.
  Frames(6, 0.1f);
  EXPECT_EQ(animator->CurrentState(), "Idle") << "back once the hit clip ended";
}

// ---------------------------------------------------------------- smooth damp

TEST(SmoothDampTest, ConvergesWithoutOvershootAtAnyStep) {
  // From a usual frame to a step longer than the 0.3 s smooth time, where a careless approximation
  // would swing past the target.
  for (float dt : {1.0f / 60, 0.1f, 0.5f}) {
    // velocity is the damping's memory: SmoothDamp updates it through the reference, so each
    // moving value needs its own, kept from one call to the next.
    Vec2 current{0, 0}, velocity;
    const Vec2 target{10, -5};
    float lastDistance = Vec2::Distance(current, target);
    for (int i = 0; i < static_cast<int>(5 / dt); ++i) {
      current = SmoothDamp(current, target, velocity, 0.3f, std::numeric_limits<float>::infinity(), dt);
      EXPECT_LE(current.x, 10.0f) << "dt " << dt << " step " << i;
      EXPECT_GE(current.y, -5.0f) << "dt " << dt << " step " << i;
      const float distance = Vec2::Distance(current, target);
      // The distance may not grow from one step to the next, apart from float rounding.
      EXPECT_LE(distance, lastDistance + 1e-6f) << "dt " << dt << " step " << i;
      lastDistance = distance;
    }
    EXPECT_LT(lastDistance, 1e-2f) << "dt " << dt;
  }
}

// At 2 units per second and 0.1 s a step, 30 steps cover at most 6 of the 100 units, so the limit
// stays in force throughout the loop.
TEST(SmoothDampTest, RespectsTheSpeedLimitAndIgnoresEmptySteps) {
  Vec2 current{0, 0}, velocity;
  for (int i = 0; i < 30; ++i) {
    const Vec2 next = SmoothDamp(current, {100, 0}, velocity, 0.1f, 2.0f, 0.1f);
    EXPECT_LE(Vec2::Distance(next, current), 2.0f * 0.1f + 1e-4f) << "step " << i;
    current = next;
  }
  // A step of no time must give back the same point; dividing by it would otherwise spoil the
  // result.
  EXPECT_EQ(SmoothDamp(current, {100, 0}, velocity, 0.1f, 2.0f, 0.0f), current);
  float v = 0;
  // 100 s in one step against a 0.3 s smooth time: the value should be at the target, and not
  // beyond it.
  const float landed = SmoothDamp(0.0f, 1.0f, v, 0.3f, 1e9f, 100.0f);
  EXPECT_LE(landed, 1.0f) << "a huge step does not overshoot";
  EXPECT_NEAR(landed, 1.0f, 1e-4);
}

}  // namespace
}  // namespace hm::test
