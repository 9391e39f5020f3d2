/*
 * Drives the UI system headlessly: a test builds a canvas and widgets in a new world, queues
 * pointer events or changes properties, runs frames and checks rects, click counts, label maps or
 * pixels. The fixtures build on one another: one places widgets and feeds input, one adds a
 * renderer and pixel reading, one adds a scrolling list. Pointer events are only queued when
 * pushed, so a frame has to run before their effect can be checked. Cases that share a canvas
 * usually destroy their widget and run a frame before the next case begins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/TextCache.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

namespace hm::test {
namespace {

std::string Show(const Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
         " x " + std::to_string(r.height) + ")";
}

// Compares with a tolerance of 0.01 because the expected values are written to three decimals,
// such as 573.333 for 860 * 2/3. The check is not fatal, so a table loop goes on to its remaining
// cases, and the caller's label tells which one failed.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& where) {
  constexpr float kTolerance = 0.01f;
  EXPECT_TRUE(std::fabs(actual.x - expected.x) < kTolerance &&
              std::fabs(actual.y - expected.y) < kTolerance &&
              std::fabs(actual.width - expected.width) < kTolerance &&
              std::fabs(actual.height - expected.height) < kTolerance)
      << where << ": expected " << Show(expected) << ", got " << Show(actual);
}

/// A canvas in a fresh world; widgets are placed by their bottom-left corner in canvas units
/// unless a test says otherwise. Without a renderer the screen is ui.screenSize.
class UiTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so no widgets or queued input carry over.
  // Derived fixtures call this before placing widgets, because the helpers parent them to
  // canvasObject.
  void SetUp() override {
    canvasObject = world.CreateObject("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
  }

  // With both anchors and the pivot at (0, 0), the anchored position is the offset between the
  // parent's and the widget's bottom-left corners, and sizeDelta is the size itself. Tests wanting
  // another pivot or anchor change it afterwards and must then set the position again.
  Object* Box(const std::string& name, Object* parent, Rect r) {
    Object* o = world.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = r.Min();
    rt->sizeDelta = {r.width, r.height};
    return o;
  }

  // The listener keeps the raw counter pointer, so the counter has to outlive any frame in which
  // the button can be clicked. A null parent puts the button straight on the fixture's canvas.
  Button* MakeButton(const std::string& name, Rect r, int* clicks, Object* parent = nullptr) {
    Object* o = Box(name, parent ? parent : canvasObject, r);
    o->AddComponent<UiImage>();
    auto* b = o->AddComponent<Button>();
    b->AddListener([clicks] { ++*clicks; });
    return b;
  }

  void Frame() { world.RunFrame(1.0f / 60); }
  // The frame runs before this returns, so a test can read the button-down state of that same
  // frame right after the call.
  void Press(Vec2 p) {
    world.input.PushPointerDown(p);
    Frame();
  }
  void MoveTo(Vec2 p) {
    world.input.PushPointerMove(p);
    Frame();
  }
  // The move is queued before the release, so the pointer lifts at p and not at its last position.
  // Both are handled in one frame, which means a drag may make its whole journey in the release
  // frame.
  void Release(Vec2 p) {
    world.input.PushPointerMove(p);
    world.input.PushPointerUp();
    Frame();
  }
  // Takes two frames: the press in one and the release in the next.
  void Tap(Vec2 p) {
    Press(p);
    Release(p);
  }

  Renderer renderer;  // before the world: the widgets' text textures are freed on it
  World world;
  // Bound from world, so it must stay declared after it: members are initialised in declaration
  // order.
  UiSystem& ui = UiSystem::Of(world);
  Object* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

/// The same, drawing into a 960 x 540 headless frame (canvas scale 0.5).
class UiDrawTest : public UiTest {
 protected:
  // The renderer is made and handed over before the base sets up the canvas. If creation fails,
  // the ASSERT returns at once and GoogleTest skips the test body, so nothing runs with a null
  // canvas.
  void SetUp() override {
    ASSERT_TRUE(renderer.CreateHeadless(960, 540));
    ui.renderer = &renderer;
    UiTest::SetUp();
  }
  /// Draws one frame on black and reads it back.
  Image DrawFrame() {
    // Black has to come first because the pixel counts rely on untouched pixels having a red value
    // of 0.
    renderer.Clear(Color::Black());
    Frame();
    Image frame;
    EXPECT_TRUE(renderer.ReadPixels(frame));
    return frame;
  }
  /// Red channel at a screen point (pixels, y up).
  static int Red(const Image& frame, Vec2 p) {
    // Image rows count from the top while screen points count from the bottom. In a 540-row frame,
    // y = 0.5 truncates to 0 and reads row 539, the lowest one.
    Color c = frame.GetPixel(static_cast<int>(p.x), frame.Height() - 1 - static_cast<int>(p.y));
    return static_cast<int>(std::lround(c.r * 255));
  }
  // Counts pixels whose red is above 64, about a quarter of full brightness, so faint edge pixels
  // are not counted. The bounds are truncated and the far edges excluded: {200, 200, 200, 100}
  // visits exactly 20000 pixels. Only red is measured, so pure green counts as dark.
  static int LitPixels(const Image& frame, Rect r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
        n += Red(frame, {x + 0.5f, y + 0.5f}) > 64;
    return n;
  }
};

// ---------------------------------------------------------------- placement

TEST_F(UiTest, AnchorsAndPivotsGiveScreenRectsAtEachResolution) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, position, size, pivot;
    Vec2 screen;
    Rect expected;  // screen pixels
  };
  // Take the top-right widget at 1280x720, where the scale is 2/3. Its right edge is at 1920 - 20
  // = 1900 units, so it starts at 1600, and 1600 * 2/3 = 1066.667 pixels. The bottom bar stretches
  // between its anchors, so its width is 1920 - 40 = 1880 units.
  const Case cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {.5f, .5f}, {1920, 1080}, {860, 490, 200, 100}},
      {"centred", {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {.5f, .5f}, {1280, 720},
       {573.333f, 326.667f, 133.333f, 66.667f}},
      {"top-right corner", {1, 1}, {1, 1}, {-20, -20}, {300, 80}, {1, 1}, {1920, 1080}, {1600, 980, 300, 80}},
      {"top-right corner", {1, 1}, {1, 1}, {-20, -20}, {300, 80}, {1, 1}, {1280, 720},
       {1066.667f, 653.333f, 200, 53.333f}},
      // A wide phone keeps the height scale; the corner widget follows the right edge.
      {"top-right corner", {1, 1}, {1, 1}, {-20, -20}, {300, 80}, {1, 1}, {2340, 1080}, {2020, 980, 300, 80}},
      // Narrower than the reference: the width scale, so the corner widget keeps its share.
      {"top-right corner", {1, 1}, {1, 1}, {-20, -20}, {300, 80}, {1, 1}, {1080, 1920},
       {900, 1863.75f, 168.75f, 45}},
      {"top-right corner", {1, 1}, {1, 1}, {-20, -20}, {300, 80}, {1, 1}, {1024, 768},
       {853.333f, 714.667f, 160, 42.667f}},
      {"bottom bar", {0, 0}, {1, 0}, {0, 50}, {-40, 100}, {.5f, .5f}, {1920, 1080}, {20, 0, 1880, 100}},
      {"bottom bar", {0, 0}, {1, 0}, {0, 50}, {-40, 100}, {.5f, .5f}, {1280, 720},
       {13.333f, 0, 1253.333f, 66.667f}},
  };
  for (const Case& c : cases) {
    // The screen size changes between cases without a frame being run, so the rect asked for below
    // must follow the new size at once.
    ui.screenSize = c.screen;
    Object* o = world.CreateObject(c.name, canvasObject);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->anchoredPosition = c.position;
    rt->sizeDelta = c.size;
    rt->pivot = c.pivot;
    ExpectRect(rt->ScreenRect(), c.expected,
               std::string(c.name) + " at " + std::to_string(int(c.screen.x)) + "x" +
                   std::to_string(int(c.screen.y)));
  }
}

TEST_F(UiTest, ScaleFactorFollowsTheMatchMode) {
  struct Case {
    const char* name;
    ScreenMatchMode mode;
    float match;
    Vec2 screen;
    float expected;
  };
  // Expand takes the smaller of the two ratios to the 1920x1080 reference: 1024x768 gives
  // min(0.533, 0.711) = 0.533. The match mode uses the width ratio at 0 and the height ratio at 1,
  // so a 1080x1920 portrait screen gives 0.5625 or 1.778.
  const Case cases[] = {
      {"expand, reference", ScreenMatchMode::Expand, 1, {1920, 1080}, 1},
      {"expand, 16:9 smaller", ScreenMatchMode::Expand, 1, {1280, 720}, 2.0f / 3},
      {"expand, wider keeps the height", ScreenMatchMode::Expand, 1, {2560, 1080}, 1},
      {"expand, 4:3 takes the width", ScreenMatchMode::Expand, 1, {1024, 768}, 1024.0f / 1920},
      {"expand, portrait takes the width", ScreenMatchMode::Expand, 1, {1080, 1920}, 1080.0f / 1920},
      {"expand ignores the match", ScreenMatchMode::Expand, 0, {2560, 1080}, 1},
      {"height match, portrait", ScreenMatchMode::MatchWidthOrHeight, 1, {1080, 1920}, 1920.0f / 1080},
      {"width match, portrait", ScreenMatchMode::MatchWidthOrHeight, 0, {1080, 1920}, 1080.0f / 1920},
      {"width match, wide", ScreenMatchMode::MatchWidthOrHeight, 0, {2560, 1080}, 2560.0f / 1920},
  };
  for (const Case& c : cases) {
    ui.screenSize = c.screen;
    canvas->screenMatchMode = c.mode;
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-4f) << c.name;
  }
  // At 16:9 and wider the default rule is the height match to the last bit, so nothing drawn
  // on such a screen moves by a pixel.
  for (Vec2 screen : {Vec2{1920, 1080}, Vec2{1280, 720}, Vec2{2560, 1080}, Vec2{3440, 1440}})
    EXPECT_EQ(Canvas::ExpandScaleFor(screen, {1920, 1080}), Canvas::ScaleFor(screen, {1920, 1080}, 1))
        << screen.x << "x" << screen.y;
}

// The panel is 400 x 200 around (300, 200). At scale 0.5 it becomes 200 x 100 around the same
// point, so its corner moves from (100, 100) to (200, 150). The children shrink with it: the 40 x
// 20 corner box becomes 20 x 10 and stays in the panel's corner.
TEST_F(UiTest, ScaleShrinksRectAndChildrenAboutThePivot) {
  Object* panel = Box("Panel", canvasObject, {100, 100, 400, 200});
  // Changing only the pivot would make (100, 100) the panel's centre and shift it by half its
  // size, so the next line moves the position to the old centre.
  panel->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
  panel->GetComponent<RectTransform>()->anchoredPosition = {300, 200};  // centre stays at (300, 200)
  Object* fill = world.CreateObject("Fill", panel);
  fill->AddComponent<RectTransform>()->Stretch();
  Object* corner = Box("Corner", panel, {0, 0, 40, 20});
  panel->SetLocalScale({0.5f, 0.5f});

  ExpectRect(panel->GetComponent<RectTransform>()->WorldRect(), {200, 150, 200, 100}, "panel");
  ExpectRect(fill->GetComponent<RectTransform>()->WorldRect(), {200, 150, 200, 100}, "stretched child");
  ExpectRect(corner->GetComponent<RectTransform>()->WorldRect(), {200, 150, 20, 10}, "corner child");
}

// ---------------------------------------------------------------- clicks

TEST_F(UiTest, ClickNeedsPressAndReleaseInsideTheSameInteractableButton) {
  struct Case {
    const char* name;
    bool interactable;
    Vec2 press, release;
    // When set, press and release are queued together at the press point and handled by a single
    // frame; the release point is then not used.
    bool sameFrame;
    int expectedClicks;
  };
  const Vec2 inside{150, 150}, outside{600, 600}, alsoInside{190, 110};
  const Case cases[] = {
      {"tap", true, inside, inside, false, 1},
      {"tap within one frame", true, inside, inside, true, 1},
      {"slide within the button", true, inside, alsoInside, false, 1},
      {"not interactable", false, inside, inside, false, 0},
      {"release outside", true, inside, outside, false, 0},
      {"press outside, release inside", true, outside, inside, false, 0},
  };
  // Each case has its own button on the same spot and destroys it at the end, so a leftover from
  // an earlier case cannot take the press.
  for (const Case& c : cases) {
    int clicks = 0;
    Button* b = MakeButton(c.name, {100, 100, 100, 100}, &clicks);
    b->interactable = c.interactable;
    if (c.sameFrame) {
      world.input.PushPointerDown(c.press);
      world.input.PushPointerUp();
      Frame();
    } else {
      Press(c.press);
      MoveTo(c.release);
      Release(c.release);
    }
    // Two more frames with no new input show that a click is neither delivered late nor repeated.
    Frame();
    Frame();
    EXPECT_EQ(clicks, c.expectedClicks) << c.name;
    world.Destroy(&b->object());
    Frame();
  }
}

/// Notes how many clicks the game's hooks see in the frame of the release.
class ClickWatcher final : public ComponentOf<ClickWatcher> {
 public:
  // Must be set before the first frame that runs this component, because both hooks dereference
  // it.
  const int* clicks = nullptr;
  int seenInStep = -1, seenInUpdate = -1;
  void FixedUpdate() override {
    // Keeps the count from the first physics step after a reset to -1. A frame may hold several
    // steps, and a later one must not overwrite what the first one saw.
    if (seenInStep < 0) seenInStep = *clicks;
  }
  void Update() override { seenInUpdate = *clicks; }
};

// Widgets act on a frame's input before the game's hooks of that frame, wherever their canvas
// comes in creation order, and once however many canvases there are.
TEST_F(UiTest, ClickActsBeforeTheHooksOfItsFrameAndOnce) {
  // The button is pressed before the watcher and the second canvas exist, and released after. A
  // click count of 1 in both hooks of the release frame shows that the UI acted first, although
  // the watcher was created later than the button's canvas.
  int clicks = 0;
  MakeButton("Early", {100, 100, 100, 100}, &clicks);
  Press({150, 150});
  auto* watcher = world.CreateObject("Watcher")->AddComponent<ClickWatcher>();
  watcher->clicks = &clicks;
  Object* later = world.CreateObject("Later canvas");
  later->AddComponent<Canvas>();
  int laterClicks = 0;
  MakeButton("Late", {600, 600, 100, 100}, &laterClicks, later);
  Frame();  // the watcher's first frame, before any release
  // The frame above may already have recorded 0 in a physics step; the reset makes the release
  // frame record its own value.
  watcher->seenInStep = -1;
  world.input.PushPointerUp();
  world.RunFrame(0.03f);  // one physics step
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(watcher->seenInStep, 1) << "the physics step ran before the click";
  EXPECT_EQ(watcher->seenInUpdate, 1) << "the frame update ran before the click";

  // This repeats the press and release on the canvas that was created after the watcher. The
  // watcher still reads the first button's counter, so its expected value stays at 1.
  watcher->seenInStep = -1;
  Press({650, 650});
  world.input.PushPointerUp();
  world.RunFrame(0.03f);
  EXPECT_EQ(laterClicks, 1) << "a button on the later canvas";
  EXPECT_EQ(watcher->seenInUpdate, 1);
  EXPECT_EQ(clicks, 1) << "the early button was not touched";
}

// The input queries are made after the frame, when the UI has already had its turn, so they show
// what is left for the game. The enabled button hides both the press and its release; empty screen
// and the disabled button let the press through.
TEST_F(UiTest, PressOnAButtonIsHiddenFromTheGame) {
  int clicks = 0;
  Button* b = MakeButton("Play", {100, 100, 200, 100}, &clicks);

  Press({150, 150});
  EXPECT_FALSE(world.input.GetMouseButtonDown()) << "a press on a button reached the game";
  Release({150, 150});
  EXPECT_FALSE(world.input.GetMouseButtonUp()) << "its release reached the game";

  Press({800, 800});
  EXPECT_TRUE(world.input.GetMouseButtonDown()) << "a press on empty screen must reach the game";
  Release({800, 800});

  b->interactable = false;
  Press({150, 150});
  EXPECT_TRUE(world.input.GetMouseButtonDown()) << "a greyed-out button must not swallow swipes";
  Release({150, 150});
  // Three presses were made, but only the first one hit an enabled button.
  EXPECT_EQ(clicks, 1);
}

// The tap at (200, 150) lies inside all three buttons: Under spans x 100 to 300, Top 150 to 350
// and LowButton 100 to 400. Only the canvas sorting order can decide between them, and LowButton,
// though made last, must lose.
TEST_F(UiTest, TopmostWidgetTakesThePress) {
  int underClicks = 0, topClicks = 0;
  MakeButton("Under", {100, 100, 200, 100}, &underClicks);
  Object* overlay = world.CreateObject("Overlay");
  overlay->AddComponent<Canvas>()->sortingOrder = 5;
  MakeButton("Top", {150, 120, 200, 100}, &topClicks, overlay);
  // A lower canvas made later still draws and hits below.
  Object* low = world.CreateObject("Low");
  low->AddComponent<Canvas>()->sortingOrder = -1;
  int lowClicks = 0;
  MakeButton("LowButton", {100, 100, 300, 300}, &lowClicks, low);

  Tap({200, 150});
  EXPECT_EQ(topClicks, 1);
  EXPECT_EQ(underClicks, 0);
  EXPECT_EQ(lowClicks, 0);

  // A modal backdrop over everything blocks the buttons under it and the game.
  Object* backdrop = Box("Backdrop", overlay, {0, 0, 1920, 1080});
  // The backdrop has no button, so taking the press rests on raycastTarget alone. It was added to
  // the overlay after Top and therefore lies over it, which is why topClicks stays at 1 below.
  backdrop->AddComponent<UiImage>()->raycastTarget = true;
  Press({200, 150});
  EXPECT_FALSE(world.input.GetMouseButtonDown());
  Release({200, 150});
  EXPECT_EQ(topClicks, 1);
  EXPECT_EQ(underClicks, 0);
}

TEST_F(UiTest, InactiveWidgetsAreNotClickableNorFound) {
  int clicks = 0;
  Object* menu = Box("Menu", canvasObject, {0, 0, 1920, 1080});
  MakeButton("Resume", {100, 100, 200, 100}, &clicks, menu);
  // Finding the button while the menu is active gives meaning to the null result later: the name
  // is right, and only the deactivation hides it.
  ASSERT_NE(ui.FindActiveWidget("Resume"), nullptr);

  menu->SetActive(false);
  Press({150, 150});
  EXPECT_TRUE(world.input.GetMouseButtonDown()) << "a hidden button must not swallow presses";
  Release({150, 150});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(ui.FindActiveWidget("Resume"), nullptr);
  EXPECT_FALSE(ui.WidgetCentreOnScreen("Resume").has_value());

  // The menu is shown again first, so the missing click below can come only from the disabled
  // canvas.
  menu->SetActive(true);
  canvas->SetEnabled(false);
  Tap({150, 150});
  EXPECT_EQ(clicks, 0) << "a disabled canvas is not clickable";
}

// The canvas scale is 1 here, so the centre in pixels is (300 + 50, 200 + 30) = (350, 230). It can
// be passed straight to Tap, which takes screen points.
TEST_F(UiTest, ScriptedClickThroughWidgetCentre) {
  int clicks = 0;
  MakeButton("Shop", {300, 200, 100, 60}, &clicks);
  auto centre = ui.WidgetCentreOnScreen("Shop");
  ASSERT_TRUE(centre.has_value());
  EXPECT_FLOAT_EQ(centre->x, 350);
  EXPECT_FLOAT_EQ(centre->y, 230);
  Tap(*centre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, InstancedTemplateButtonKeepsItsHandlerAndOwnImage) {
  int clicks = 0;
  Object* popup = world.CreateTemplate("Popup");
  auto* popupRect = popup->AddComponent<RectTransform>();
  popupRect->Stretch();
  Object* ok = world.CreateTemplate("Ok", popup);
  auto* rt = ok->AddComponent<RectTransform>();
  rt->anchoredPosition = {0, 0};
  rt->sizeDelta = {200, 100};
  auto* templateImage = ok->AddComponent<UiImage>();
  auto* b = ok->AddComponent<Button>();
  // The handle points at the template's image. Instantiate has to redirect it to the matching
  // image inside the copy, which the pointer comparison below checks.
  b->targetImage = templateImage->HandleOf<UiImage>();
  b->AddListener([&clicks] { ++clicks; });

  Object* copy = world.Instantiate(*popup, canvasObject);
  ASSERT_NE(copy, nullptr);
  Button* copied = copy->Find("Ok")->GetComponent<Button>();
  EXPECT_EQ(copied->TargetImage(), copy->Find("Ok")->GetComponent<UiImage>())
      << "the copy must tint its own image, not the template's";

  // The button keeps its default anchors in a stretched popup, so its centre falls at half of
  // 1920, or 960. The tap then shows that the listener added to the template also works on the
  // copy.
  auto centre = ui.WidgetCentreOnScreen("Ok");
  ASSERT_TRUE(centre.has_value());
  EXPECT_FLOAT_EQ(centre->x, 960);
  Tap(*centre);
  EXPECT_EQ(clicks, 1);
}

// A label whose name is unique among the active ones is keyed by the bare object name, and the
// inactive one adds no entry at all.
TEST_F(UiTest, ActiveLabelsListsOnlyActiveTexts) {
  Box("txt_score", canvasObject, {0, 0, 100, 50})->AddComponent<Text>()->text = "120";
  Object* hidden = Box("txt_hidden", canvasObject, {0, 0, 100, 50});
  hidden->AddComponent<Text>()->text = "secret";
  hidden->SetActive(false);
  auto labels = ui.ActiveLabels();
  EXPECT_EQ(labels, (std::map<std::string, std::string>{{"txt_score", "120"}}));
}

// A name shared by several labels is replaced with the path from the canvas. Siblings whose paths
// are equal too are numbered from the second on, in creation order: Line, then Line#2. The unique
// txt_score keeps its short key even beside them.
TEST_F(UiTest, ActiveLabelsTellApartLabelsThatShareAName) {
  // Two buttons with a "Glyph" label each, and two same-named siblings under one of them.
  for (const char* button : {"Reset", "OpenMenu"})
    Box("Glyph", Box(button, canvasObject, {0, 0, 100, 50}), {0, 0, 100, 50})->AddComponent<Text>()->text = button;
  Object* twins = Box("Twins", canvasObject, {0, 0, 100, 50});
  for (const char* text : {"first", "second"}) Box("Line", twins, {0, 0, 10, 10})->AddComponent<Text>()->text = text;
  Box("txt_score", canvasObject, {0, 0, 100, 50})->AddComponent<Text>()->text = "120";
  EXPECT_EQ(ui.ActiveLabels(), (std::map<std::string, std::string>{{"Canvas/Reset/Glyph", "Reset"},
                                                                   {"Canvas/OpenMenu/Glyph", "OpenMenu"},
                                                                   {"Canvas/Twins/Line", "first"},
                                                                   {"Canvas/Twins/Line#2", "second"},
                                                                   {"txt_score", "120"}}));
}

// ---------------------------------------------------------------- layout and scrolling

TEST_F(UiTest, HorizontalLayoutPlacesChildrenByPreferredWidths) {
  // The padding is left 10, right 20, top 30, bottom 40, leaving an inner area of 970 x 130. Upper
  // left starts at x = 100 + 10 = 110 with its top at 300 - 30 = 270. Centred, the row starts at
  // 110 + 332.5 = 442.5 and its top drops by 35 to 235.
  struct Case {
    TextAnchor alignment;
    float firstX;  // world x of the first child
    float top;     // world y of the children's top edges
  };
  // Row: 100 + 5 + 200 = 305 wide inside a 1000 x 200 rect at (100, 100), padding 10/20/30/40.
  const Case cases[] = {
      {TextAnchor::UpperLeft, 110, 270},
      {TextAnchor::MiddleCenter, 110 + (970 - 305) * 0.5f, 300 - 30 - (130 - 60) * 0.5f},
  };
  for (const Case& c : cases) {
    Object* row = Box("Row", canvasObject, {100, 100, 1000, 200});
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->padding = {10, 20, 30, 40};
    group->spacing = 5;
    group->childAlignment = c.alignment;
    std::vector<RectTransform*> kids;
    for (float w : {100.0f, 200.0f}) {
      // The kid is made 50 wide so that a layout which ignores the preferred width would fail the
      // check; its height of 60 is expected to stay.
      Object* kid = Box("Kid", row, {0, 0, 50, 60});
      kid->AddComponent<LayoutElement>()->preferredWidth = w;
      kids.push_back(kid->GetComponent<RectTransform>());
    }
    // Left out of the row, the badge keeps its own place at 100 + 900 = 1000. The inactive box
    // after it would widen the row by 500 if it were counted, shifting the centred case.
    Object* badge = Box("Badge", row, {900, 0, 30, 30});
    badge->AddComponent<LayoutElement>()->ignoreLayout = true;
    Box("Hidden", row, {0, 0, 500, 60})->SetActive(false);
    // Runs the layout directly, so the rects can be checked without a frame.
    ui.UpdateLayout();

    float x = c.firstX;
    for (size_t i = 0; i < kids.size(); ++i) {
      float w = i == 0 ? 100.0f : 200.0f;
      ExpectRect(kids[i]->WorldRect(), {x, c.top - 60, w, 60}, "child " + std::to_string(i));
      // The next child starts after this one's width and the spacing: 110, then 110 + 100 + 5 =
      // 215.
      x += w + 5;
    }
    ExpectRect(badge->GetComponent<RectTransform>()->WorldRect(), {1000, 100, 30, 30}, "ignored child");
    world.Destroy(row);
    Frame();
  }
}

/// A 400 x 300 list at (100, 100) with 900 units of content and a vertical scrollbar beside it.
class ScrollTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Object* view = Box("List", canvasObject, {100, 100, 400, 300});
    scroll = view->AddComponent<ScrollRect>();
    Object* contentObject = world.CreateObject("Content", view);
    content = contentObject->AddComponent<RectTransform>();
    // The content hangs from the view's top edge and stretches across its width, so sizeDelta.x =
    // 0 means 400 wide. With the pivot on the top edge, raising the anchored y scrolls towards the
    // end of the list.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 900};
    scroll->content = content->HandleOf<RectTransform>();
    for (int i = 0; i < 9; ++i) {
      auto* item = MakeButton("Item" + std::to_string(i), {0, 0, 400, 100}, &clicks, contentObject);
      auto* rt = item->GetComponent<RectTransform>();
      // MakeButton places from the bottom-left, so the items are anchored again from the top-left.
      // Item i then has its top at 400 - 100 * i: Items 0 to 2 fill the viewport from y 400 down
      // to 100, and Item3 begins just below it.
      rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
      rt->anchoredPosition = {0, -100.0f * i};
    }
    Object* barObject = Box("Bar", canvasObject, {500, 100, 20, 300});
    bar = barObject->AddComponent<Scrollbar>();
    // With this direction value 1 is the upper end, which matches a list showing its top.
    bar->direction = ScrollbarDirection::BottomToTop;
    Object* handle = world.CreateObject("Handle", barObject);
    handle->AddComponent<UiImage>()->raycastTarget = true;
    bar->handleRect = handle->AddComponent<RectTransform>()->HandleOf<RectTransform>();
    scroll->verticalScrollbar = bar->HandleOf<Scrollbar>();
    // One frame lets the list and its bar agree on value, size and handle position before a test
    // reads them.
    Frame();
  }
  // Is 400 at rest and grows as the list scrolls down, up to 400 + 600 = 1000 when the content's
  // bottom reaches the viewport's.
  float ContentTop() const { return content->WorldRect().yMax(); }

  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  Scrollbar* bar = nullptr;
  // Shared by the nine items, so a test learns that some item was clicked but not which one.
  int clicks = 0;
};

// A third of the content is visible, so the handle takes a third of the 300-unit bar: 100 units,
// from y 300 to 400.
TEST_F(ScrollTest, StartsAtTheTopWithBarShowingTheVisiblePart) {
  EXPECT_FLOAT_EQ(ContentTop(), 400);
  EXPECT_FLOAT_EQ(bar->value, 1);
  EXPECT_NEAR(bar->size, 300.0f / 900, 1e-4);
  ExpectRect(bar->handleRect->WorldRect(), {500, 300, 20, 100}, "handle at the top");
}

// The press lands in the middle of the handle, which spans y 300 to 400. Dragging 100 down over
// 200 units of travel takes the value from 1 to 0.5 and the content up by half of its 600-unit
// range.
TEST_F(ScrollTest, DraggingTheScrollbarHandleMovesTheContent) {
  // The handle travels 200 units for 600 of content: 100 down is half way.
  Press({510, 350});
  MoveTo({510, 300});
  Release({510, 250});
  EXPECT_NEAR(bar->value, 0.5f, 1e-4);
  EXPECT_NEAR(ContentTop(), 400 + 300, 1e-3);

  // Setting the value from code moves the content as well, once the next frame has run.
  bar->SetValue(0);
  Frame();
  EXPECT_NEAR(content->WorldRect().y, 100, 1e-3) << "value 0 shows the content's bottom";
  EXPECT_EQ(clicks, 0);
}

// The pointer rises 150 in all, so the content's top goes from 400 to 550 and the bar's value to 1
// - 150 / 600 = 0.75.
TEST_F(ScrollTest, DraggingTheListScrollsClampedAndDoesNotClickTheItem) {
  Press({300, 350});  // on Item0
  MoveTo({300, 450});
  Release({300, 500});
  EXPECT_NEAR(ContentTop(), 400 + 150, 1e-3);
  EXPECT_NEAR(bar->value, 0.75f, 1e-4) << "the bar follows the content";
  EXPECT_EQ(clicks, 0) << "a drag over an item is a scroll, not a click";

  // The release jumps far beyond the range within one frame. The content stops once its bottom
  // edge meets the viewport's at y = 100 and leaves no gap.
  Press({300, 350});
  Release({300, 5000});
  EXPECT_NEAR(content->WorldRect().y, 100, 1e-3) << "clamped at the bottom";
}

// Item3 covers y 0 to 100, so (300, 50) is inside its rect but below the viewport, which starts at
// 100. Clipping has to apply to hit testing as well as to the centre lookup, which gives no value
// for an item that is fully hidden.
TEST_F(ScrollTest, ItemsOutsideTheViewportAreClippedFromPresses) {
  // Item3 lies just below the viewport; the game sees a press there.
  Press({300, 50});
  EXPECT_TRUE(world.input.GetMouseButtonDown());
  Release({300, 50});
  Tap({300, 150});  // Item2, the lowest visible
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(ui.WidgetCentreOnScreen("Item5").has_value()) << "scrolled out of view";
}

// ---------------------------------------------------------------- drawing

TEST_F(UiDrawTest, CyrillicLabelDrawsPixels) {
  // At scale 0.5 the box is 600 x 100 pixels at (200, 200). The second count covers the full-width
  // strip beneath it and would catch type that sits too low.
  Object* o = Box("txt_gameover", canvasObject, {400, 400, 1200, 200});
  auto* label = o->AddComponent<Text>();
  label->text = "ИГРА ОКОНЧЕНА";
  label->fontSize = 100;
  label->alignment = TextAnchor::MiddleCenter;
  label->outline = true;
  Image frame = DrawFrame();
  Rect screen = o->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_GT(LitPixels(frame, screen), 500) << "the label drew nothing";
  EXPECT_EQ(LitPixels(frame, {0, 0, 960, screen.y}), 0) << "the label spilled below its rect";
}

// A label fading out fades as a whole: its dark outline never stays behind as dark text over
// a light board while the fill goes.
TEST_F(UiDrawTest, AnOutlineFadesWithItsFill) {
  Object* board = Box("Board", canvasObject, {0, 0, 1920, 1080});
  // The light board is what makes the outline measurable: against the black clear colour a black
  // outline would change nothing.
  board->AddComponent<UiImage>()->color = Color{0.6f, 0.6f, 0.6f, 1};
  Object* o = Box("txtWarning", canvasObject, {400, 400, 1200, 200});
  auto* label = o->AddComponent<Text>();
  label->text = "Get Ready!";
  label->fontSize = 100;
  label->alignment = TextAnchor::MiddleCenter;
  label->outline = true;
  label->outlineWidth = 6;
  label->outlineColor = Color{0, 0, 0, 0.9f};
  const Rect screen = o->GetComponent<RectTransform>()->ScreenRect();
  for (float fill : {1.0f, 0.5f, 0.1f}) {
    label->color = Color{1, 1, 1, fill};
    const Image frame = DrawFrame();
    // The white fill can only brighten the board, so the lowest red value in the box belongs to
    // the outline where it fully covers a pixel. For fill alphas 1, 0.5 and 0.1 about 15, 84 and
    // 139 are expected; an outline that kept its own alpha would give about 15 each time.
    int darkest = 255;
    for (int y = static_cast<int>(screen.y); y < static_cast<int>(screen.yMax()); ++y)
      for (int x = static_cast<int>(screen.x); x < static_cast<int>(screen.xMax()); ++x)
        darkest = std::min(darkest, Red(frame, {x + 0.5f, y + 0.5f}));
    // The board's 153 darkened by the outline at 0.9 of the fill's alpha, give or take the rounding.
    const int expected = static_cast<int>(std::lround(153 * (1 - 0.9f * fill)));
    EXPECT_NEAR(darkest, expected, 8) << "fill alpha " << fill;
  }
}

// A pop or a wobble draws the block made at scale 1 as a picture, scaled, instead of setting
// the type afresh at every step; once the scale has held still, the label is drawn exactly as
// one that was never moved.
TEST_F(UiDrawTest, ALabelWhoseScaleMovesIsDrawnAsAPictureUntilItHoldsStill) {
  // Pivot and position sit at the centre of the canvas, so the label grows and shrinks evenly
  // around the middle of the frame. Both labels come from here because their frames are compared
  // byte by byte.
  auto makeLabel = [this] {
    Object* o = Box("Callout", canvasObject, {0, 0, 800, 300});
    auto* rt = o->GetComponent<RectTransform>();
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {960, 540};
    auto* label = o->AddComponent<Text>();
    label->text = "Massacre!";
    label->fontSize = 120;
    label->alignment = TextAnchor::MiddleCenter;
    label->outline = true;
    label->outlineWidth = 6;
    return o;
  };
  // Measures from the first to the last lit column. A frame with nothing lit gives a negative
  // width, which the check on restWidth rejects.
  auto litWidth = [](const Image& frame) {
    int lo = frame.Width(), hi = -1;
    for (int y = 0; y < frame.Height(); ++y)
      for (int x = 0; x < frame.Width(); ++x)
        if (Red(frame, {x + 0.5f, y + 0.5f}) > 64) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
    return hi - lo + 1;
  };
  // The sizes are compared first, so std::equal does not read past the end of the second image.
  // The factor 4 is the number of bytes per pixel.
  auto same = [](const Image& a, const Image& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Data(), a.Data() + static_cast<size_t>(a.Width()) * a.Height() * 4, b.Data());
  };
  Object* o = makeLabel();
  const int restWidth = litWidth(DrawFrame());
  ASSERT_GT(restWidth, 100);
  // The baseline is taken after the first draw, which has already set the type once at scale 1.
  const size_t rendered = ui.Texts()->Renders();
  // The scale differs in each frame, so it never counts as still and the render count must not
  // move. The last value, 1.1, is the one held below and given to the second label; these have to
  // be changed together.
  for (float scale : {0.6f, 0.8f, 1.05f, 1.15f, 1.1f}) {
    o->SetLocalScale({scale, scale});
    const int width = litWidth(DrawFrame());
    EXPECT_NEAR(width, restWidth * scale, 4) << "scale " << scale;
    EXPECT_EQ(ui.Texts()->Renders(), rendered) << "a new block at scale " << scale;
  }
  Image held;
  // Twenty frames at an unchanged scale give the label time to settle. The count then rises by
  // exactly one: the type is set again for 1.1 and is not redone in later frames.
  for (int i = 0; i < 20; ++i) held = DrawFrame();
  EXPECT_EQ(ui.Texts()->Renders(), rendered + 1) << "held still, the type is set once at that scale";

  // The first label must be gone before the second is drawn in the same place, or the frame would
  // show both.
  world.Destroy(o);
  Frame();
  Object* still = makeLabel();
  // The scale is set before the first draw, so this label never changes scale between frames.
  still->SetLocalScale({1.1f, 1.1f});
  Image never;
  for (int i = 0; i < 20; ++i) never = DrawFrame();
  EXPECT_TRUE(same(held, never)) << "a label that held still draws as one never moved";
}

TEST_F(UiDrawTest, ShrinkToFitKeepsALongLabelInsideItsBox) {
  // Canvas scale 0.5: the 400 x 120 box is 200 x 60 pixels; 60-unit type would need two
  // lines of about 300 pixels each.
  const Rect box{100, 100, 400, 120};
  const Rect pixels{50, 50, 200, 60};
  struct Case {
    const char* name;
    bool wrap, shrink;
    bool spills;
  };
  // The first case shows that the text really is too long at its authored size; without it, the
  // two shrunk cases could pass with a text that fits anyway.
  for (const Case c : {Case{"one line, authored size", false, false, true},
                       Case{"one line, shrunk", false, true, false},
                       Case{"wrapped, shrunk", true, true, false}}) {
    SCOPED_TRACE(c.name);
    Object* o = Box("Description", canvasObject, box);
    auto* label = o->AddComponent<Text>();
    label->text = "Сохраните жизнь 8 чувакам. Мы любим число 8 :)";
    label->color = Color{1, 0, 0, 1};
    label->fontSize = 60;
    label->wrap = c.wrap;
    label->shrinkToFit = c.shrink;
    label->alignment = TextAnchor::MiddleCenter;
    const Image frame = DrawFrame();
    const int inside = LitPixels(frame, pixels);
    // Covers the whole frame, so the box is counted again, and any surplus over the inside count
    // is type outside the box.
    const int everywhere = LitPixels(frame, {0, 0, 960, 540});
    EXPECT_GT(inside, 50);
    EXPECT_EQ(everywhere > inside, c.spills) << everywhere - inside << " pixels outside the box";
    // Shrinking must affect only the drawing. Writing the smaller size back would lose the
    // authored one.
    EXPECT_EQ(label->fontSize, 60) << "the authored size stays";
    world.Destroy(o);
    Frame();
  }
}

TEST_F(UiDrawTest, FilledImageCoversItsAmount) {
  struct Case {
    const char* name;
    FillMethod method;
    float amount;
    bool lit[4];  // quadrant centres: top-left, top-right, bottom-left, bottom-right
  };
  // Horizontal fill grows from the left and vertical from the bottom. Radial fill starts at the
  // top and runs clockwise: a quarter lights the top right, and three quarters add the bottom
  // right and then the bottom left.
  const Case cases[] = {
      {"horizontal half", FillMethod::Horizontal, 0.5f, {true, false, true, false}},
      {"vertical half", FillMethod::Vertical, 0.5f, {false, false, true, true}},
      {"radial quarter", FillMethod::Radial, 0.25f, {false, true, false, false}},
      {"radial three quarters", FillMethod::Radial, 0.75f, {false, true, true, true}},
  };
  for (const Case& c : cases) {
    Object* o = Box(c.name, canvasObject, {400, 200, 800, 400});
    auto* image = o->AddComponent<UiImage>();
    image->color = {1, 0, 0, 1};
    image->type = ImageType::Filled;
    image->fillMethod = c.method;
    image->fillAmount = c.amount;
    Image frame = DrawFrame();
    Rect r = o->GetComponent<RectTransform>()->ScreenRect();  // 400 x 200 pixels
    const Vec2 quadrants[4] = {{r.x + r.width * .25f, r.y + r.height * .75f},
                               {r.x + r.width * .75f, r.y + r.height * .75f},
                               {r.x + r.width * .25f, r.y + r.height * .25f},
                               {r.x + r.width * .75f, r.y + r.height * .25f}};
    for (int q = 0; q < 4; ++q)
      EXPECT_EQ(Red(frame, quadrants[q]) > 128, c.lit[q]) << c.name << ", quadrant " << q;
    // The quadrant samples cannot tell 0.5 from a somewhat different amount, so the horizontal
    // case also counts pixels: 400 * 200 * 0.5 = 40000, within 800.
    if (c.method == FillMethod::Horizontal) {
      float area = r.width * r.height;
      EXPECT_NEAR(LitPixels(frame, r), area * c.amount, area * 0.01f) << c.name;
    }
    world.Destroy(o);
    Frame();
  }
}

// The panel itself draws nothing; switching it off has to hide the red child. The first reading of
// 255 shows that the sampled point was covered while the panel was active.
TEST_F(UiDrawTest, InactiveWidgetsAreNotDrawn) {
  Object* panel = Box("Panel", canvasObject, {0, 0, 1920, 1080});
  Object* o = Box("Red", panel, {400, 400, 400, 400});
  o->AddComponent<UiImage>()->color = {1, 0, 0, 1};
  Vec2 centre = o->GetComponent<RectTransform>()->ScreenRect().Centre();
  EXPECT_EQ(Red(DrawFrame(), centre), 255);
  panel->SetActive(false);
  EXPECT_EQ(Red(DrawFrame(), centre), 0);
}

TEST_F(UiDrawTest, PressedButtonShrinksAndDarkens) {
  int clicks = 0;
  Button* b = MakeButton("Go", {400, 400, 400, 200}, &clicks);  // 200 x 100 pixels at (200, 200)
  const Vec2 centre{300, 250}, nearEdge{398, 250};  // the pivot is the bottom-left corner
  // Only queued here, because DrawFrame runs the frame itself and reads back the one that handles
  // the press.
  world.input.PushPointerDown(centre);
  Image held = DrawFrame();
  EXPECT_NEAR(Red(held, centre), 199, 2) << "pressed tint";
  // The button shrinks towards its bottom-left pivot: 200 * 0.95 = 190 pixels, so its right edge
  // moves from 400 to 390 and x = 398 is left black.
  EXPECT_EQ(Red(held, nearEdge), 0) << "a held button is drawn at 0.95 scale";

  Release(centre);
  Image up = DrawFrame();
  EXPECT_EQ(Red(up, centre), 255);
  EXPECT_EQ(Red(up, nearEdge), 255);

  b->interactable = false;
  EXPECT_LT(Red(DrawFrame(), centre), 160) << "a greyed-out button";
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiDrawTest, AttachedToTheWorldRendererDrawsOnTopOfTheWorld) {
  // The UiSystem was registered first: drawing in its own hook would be cleared by the world's.
  ui.renderer = nullptr;
  RenderSystem& world3d = RenderSystem::Of(world);
  world3d.renderer = &renderer;
  int overlays = 0;
  // Installed before AttachTo, which therefore has to keep this hook beside its own and not
  // replace it.
  world3d.afterWorld = [&overlays] { ++overlays; };
  ui.AttachTo(world3d);
  Object* o = Box("Red", canvasObject, {400, 400, 400, 400});
  o->AddComponent<UiImage>()->color = {1, 0, 0, 1};
  Image frame = DrawFrame();
  EXPECT_EQ(Red(frame, o->GetComponent<RectTransform>()->ScreenRect().Centre()), 255);
  EXPECT_EQ(overlays, 1) << "the hook already there still runs";
}

TEST_F(UiDrawTest, SlicedImageKeepsItsBorders) {
  // A 30 x 30 sprite: a 10-pixel red frame around a green middle.
  Image picture(30, 30, {1, 0, 0, 1});
  // Green has no red in it, so the middle reads as 0 and the frame as 255, and the red channel
  // alone tells them apart.
  picture.FillRect(10, 10, 10, 10, Color{0, 1, 0, 1}, 0.01f);
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = renderer.CreateTexture(picture, false);
  ASSERT_NE(sprite->texture, 0u);
  sprite->width = sprite->height = 30;
  sprite->border = {10, 10, 10, 10};
  Object* o = Box("Panel", canvasObject, {400, 400, 800, 400});  // 400 x 200 pixels at (200, 200)
  auto* image = o->AddComponent<UiImage>();
  image->sprite = sprite;
  image->type = ImageType::Sliced;
  Image frame = DrawFrame();
  // Borders are 10 canvas units = 5 pixels at this scale.
  EXPECT_EQ(Red(frame, {202, 300}), 255) << "left border";
  // The image's top edge is at y = 400 and its border is 5 pixels deep, so 397 lies inside it.
  // Scaled as a whole, the left border would be 400 / 3 = 133 pixels wide and the point at x = 207
  // below would still be red.
  EXPECT_EQ(Red(frame, {300, 397}), 255) << "top border";
  EXPECT_EQ(Red(frame, {207, 300}), 0) << "the middle stretches, the border does not";
  EXPECT_EQ(Red(frame, {400, 300}), 0);
}

TEST_F(UiDrawTest, SlicedPiecesMeetWithoutSeamsAtFractionalPlaces) {
  // All red, so any pixel the nine cells fail to cover shows as a dark seam.
  Image picture(30, 30, {1, 0, 0, 1});
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = renderer.CreateTexture(picture, false);
  ASSERT_NE(sprite->texture, 0u);
  sprite->width = sprite->height = 30;
  sprite->border = {10, 10, 10, 10};
  struct Case {
    const char* name;
    Rect canvasRect;  // canvas units; half as many pixels
  };
  // Take {401.3, 400.5, 333.1, 187.9}. In pixels x runs from 200.65 to 367.2, rounded to 201 and
  // 367, and y from 200.25 to 294.2, rounded to 200 and 294. That covers 166 x 94 pixels.
  const Case cases[] = {
      {"whole pixels", {400, 400, 300, 200}},
      {"fractions below a half", {401.3f, 400.5f, 333.1f, 187.9f}},
      {"fractions above a half", {400.9f, 401.7f, 250.7f, 150.3f}},
      {"a thin strip", {300.7f, 300.7f, 500.3f, 21.3f}},
  };
  for (const Case& c : cases) {
    Object* o = Box(c.name, canvasObject, c.canvasRect);
    auto* image = o->AddComponent<UiImage>();
    image->sprite = sprite;
    image->type = ImageType::Sliced;
    const Image frame = DrawFrame();
    const Rect r = o->GetComponent<RectTransform>()->ScreenRect();
    // The edges are rounded, not the size: 333.1 units are 166.55 pixels, which would round to
    // 167, while the rounded edges lie 166 apart.
    const Rect covered{std::round(r.x), std::round(r.y), std::round(r.xMax()) - std::round(r.x),
                       std::round(r.yMax()) - std::round(r.y)};
    // Equality inside the rounded rect rules out holes. The same number over the whole frame,
    // checked next, rules out cells that reach beyond it.
    EXPECT_EQ(LitPixels(frame, covered), static_cast<int>(covered.width * covered.height))
        << c.name << ": a seam between the cells";
    EXPECT_EQ(LitPixels(frame, {0, 0, 960, 540}), static_cast<int>(covered.width * covered.height))
        << c.name << ": the cells cover more or less than the image's rounded rect";
    world.Destroy(o);
    world.RunFrame(0);
  }
}

TEST_F(UiDrawTest, ScrollViewClipsItsContent) {
  Object* view = Box("View", canvasObject, {400, 400, 400, 200});
  auto* scroll = view->AddComponent<ScrollRect>();
  // The content runs from y 0 to 1000 while the view shows 400 to 600, so it overflows both above
  // and below and clipping is tested at both edges. The view is 200 x 100 pixels, so both counts
  // must be 20000.
  Object* tall = Box("Tall", view, {0, -400, 400, 1000});
  tall->AddComponent<UiImage>()->color = {1, 0, 0, 1};
  scroll->content = tall->GetComponent<RectTransform>()->HandleOf<RectTransform>();
  Image frame = DrawFrame();
  Rect r = view->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_EQ(LitPixels(frame, r), static_cast<int>(r.width * r.height));
  EXPECT_EQ(LitPixels(frame, {0, 0, 960, 540}), static_cast<int>(r.width * r.height))
      << "content drawn outside the viewport";
}

TEST_F(UiDrawTest, ClippedPictureShowsTheMatchingPartOfItself) {
  // Red over green; the view shows the middle fifth of the picture, across the boundary.
  Image picture(4, 10, {1, 0, 0, 1});
  // Rows count from the top, so rows 0 to 4 stay red and rows 5 to 9 turn green. Stretched over
  // 500 pixels, a row is 50 pixels high, and the view's 100 pixels show just row 4 above row 5.
  picture.FillRect(0, 5, 4, 5, Color{0, 1, 0, 1}, 0.01f);
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = renderer.CreateTexture(picture, false);
  ASSERT_NE(sprite->texture, 0u);
  sprite->width = 4;
  sprite->height = 10;
  Object* view = Box("View", canvasObject, {400, 400, 400, 200});
  auto* scroll = view->AddComponent<ScrollRect>();
  Object* tall = Box("Tall", view, {0, -400, 400, 1000});
  tall->AddComponent<UiImage>()->sprite = sprite;
  scroll->content = tall->GetComponent<RectTransform>()->HandleOf<RectTransform>();
  Image frame = DrawFrame();
  // The view is (200, 200) to (400, 300) on screen; the boundary lies across its middle.
  EXPECT_EQ(Red(frame, {300, 290}), 255) << "upper half: the lower end of the red part";
  EXPECT_EQ(Red(frame, {300, 210}), 0) << "lower half: the upper end of the green part";
  // Half of the 200 x 100 view is red. A boundary shifted by even one pixel row would change the
  // count by 200.
  EXPECT_EQ(LitPixels(frame, {200, 200, 200, 100}), 200 * 50);
  EXPECT_EQ(LitPixels(frame, {0, 0, 960, 540}), 200 * 50) << "drawn outside the viewport";
}

}  // namespace
}  // namespace hm::test
