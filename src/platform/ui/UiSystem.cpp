/*
 * Turns one world's input into clicks, scrolls and scrollbar drags, and draws its canvases and
 * their widget trees. Once per frame ProcessInput sorts the raw pointer state into Press, Drag and
 * Release, which hand the press on through handles kept between frames. Hit tests, name queries
 * and drawing go over the same sorted canvas list and skip nested canvases, which take their own
 * turn, so what is hit matches what is seen. UpdateLayout has to run before rects are read, and
 * before the canvas list is fetched, because it refills that same list. Draw also needs a created
 * renderer, on which the text cache is built.
 */
#include "platform/ui/UiSystem.h"

#include <utility>
#include <functional>

#include "platform/gfx/Font.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/TextCache.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiPainter.h"

namespace hm {

namespace {

using Visit = std::function<void(Object& node, const Rect& visible)>;

/// Every active widget under `node` in drawing order (parents before children, earlier siblings
/// first), with the part of its screen rect left by the clipping rects above it.
void Walk(Object& node, const Rect& clip, const Visit& visit) {
  // An inactive node hides its whole subtree. A node without a RectTransform is not visited
  // itself, but its children still are, under the clip it was given.
  if (!node.ActiveSelf()) return;
  Rect childClip = clip;
  if (RectTransform* rt = node.GetComponent<RectTransform>()) {
    Rect visible = Rect::Intersect(rt->ScreenRect(), clip);
    visit(node, visible);
    // The already clipped rect is passed on, so nested clips add up: a clipper spanning x 0 to 300
    // inside one ending at 200 leaves its children 0 to 200.
    if (rt->clipChildren) childClip = visible;
  }
  for (int i = 0; i < node.ChildCount(); ++i) {
    Object* child = node.GetChild(i);
    if (child->GetComponent<Canvas>()) continue;  // drawn as a canvas of its own
    Walk(*child, childClip, visit);
  }
}

// Decides whether a widget stops a press from reaching what lies behind it. A button that is not
// interactable still does so if an enabled graphic on the same node is a raycast target.
bool TakesPresses(const Object& node) {
  if (const Button* b = node.GetComponent<Button>(); b && b->IsInteractable()) return true;
  if (const Scrollbar* s = node.GetComponent<Scrollbar>(); s && s->IsInteractable()) return true;
  if (const ScrollRect* s = node.GetComponent<ScrollRect>(); s && s->enabled()) return true;
  bool target = false;
  node.ForEachComponent<Graphic>([&target](const Graphic* g) { target = target || (g->enabled() && g->raycastTarget); });
  return target;
}

/// What handles a press that landed on `hit`: the nearest button, scrollbar or scroll view at or
/// above it. A greyed-out button takes the press and does nothing with it.
struct Receiver {
  // At most one of the three is set. All null means that nothing handles the press, even if a
  // widget was hit.
  Button* button = nullptr;
  Scrollbar* bar = nullptr;
  ScrollRect* scroll = nullptr;
};

// Climbs from the hit widget, often a label or image inside a button, and stops at the first
// enabled control. A null hit gives an empty receiver.
Receiver ReceiverOf(Object* hit) {
  for (Object* o = hit; o; o = o->Parent()) {
    if (Button* b = o->GetComponent<Button>(); b && b->enabled())
      return b->IsInteractable() ? Receiver{b} : Receiver{};
    if (Scrollbar* s = o->GetComponent<Scrollbar>(); s && s->enabled())
      return s->IsInteractable() ? Receiver{nullptr, s} : Receiver{};
    if (ScrollRect* s = o->GetComponent<ScrollRect>(); s && s->enabled()) return {nullptr, nullptr, s};
    // Checked last, so controls on the canvas object itself still count, while those of an outer
    // canvas do not.
    if (o->GetComponent<Canvas>()) break;
  }
  return {};
}

ScrollRect* EnclosingScroll(Object* o) {
  for (; o && !o->GetComponent<Canvas>(); o = o->Parent())
    if (ScrollRect* s = o->GetComponent<ScrollRect>(); s && s->enabled()) return s;
  return nullptr;
}

}  // namespace

UiSystem::UiSystem(World& world) : world(world) { InstallHitTest(); }

UiSystem::~UiSystem() {
  // The hook captures this system, so it must not outlive it.
  world.input.widgetHitTest = nullptr;
  textCache.reset();
}

UiSystem& UiSystem::Of(World& world) {
  if (UiSystem* s = world.GetSystem<UiSystem>()) return *s;
  return world.AddSystem<UiSystem>(world);
}

// A hook that is already set is left alone, which makes this cheap to call every frame.
void UiSystem::InstallHitTest() {
  // Input::Reset clears the hook, so it is put back whenever it is found missing.
  if (!world.input.widgetHitTest) world.input.widgetHitTest = [this](Vec2 p) { return HitTest(p); };
}

Vec2 UiSystem::ScreenSize() const {
  if (renderer && renderer->IsCreated())
    return {static_cast<float>(renderer->PixelWidth()), static_cast<float>(renderer->PixelHeight())};
  if (const RenderSystem* rs = world.GetSystem<RenderSystem>())
    return {static_cast<float>(rs->screen.width), static_cast<float>(rs->screen.height)};
  return screenSize;
}

void UiSystem::AttachTo(RenderSystem& renderSystem) {
  // Render must stop drawing, or the canvases would be drawn twice a frame.
  drawInRender = false;
  renderer = renderSystem.renderer;
  RenderSystem* rs = &renderSystem;
  // The earlier hook is moved into the new one and runs first. Call this once per render system: a
  // second call would wrap this hook in another and draw twice. Both systems must be alive
  // whenever the hook runs.
  renderSystem.afterWorld = [this, rs, before = std::move(renderSystem.afterWorld)] {
    if (before) before();
    // Read again on each run, so a renderer replaced since attaching is picked up; EnsureTextCache
    // then rebuilds the cache for it.
    renderer = rs->renderer;
    Draw();
  };
}

// Refills the one shared list, so nothing that calls this may run inside a loop over its result.
// The insertion sort swaps only on a strictly greater order: 5, 0, 5 becomes 0, 5, 5 with the two
// fives in their first sequence.
const std::vector<Canvas*>& UiSystem::SortedCanvases() {
  canvases.clear();
  world.ForEachObjectOfType<Canvas>([this](Canvas* c) {
    if (c->enabled()) canvases.push_back(c);
  });
  // Stable without a buffer: equal orders keep creation order, which is the list's.
  for (size_t i = 1; i < canvases.size(); ++i)
    for (size_t j = i; j > 0 && canvases[j - 1]->sortingOrder > canvases[j]->sortingOrder; --j)
      std::swap(canvases[j - 1], canvases[j]);
  return canvases;
}

void UiSystem::UpdateLayout() {
  // Layout first, so that scroll views clamp against the content's final size.
  for (Canvas* c : SortedCanvases()) {
    c->object().ForEachComponentInChildren<LayoutGroup>([](LayoutGroup* g) {
      if (g->enabled()) g->ApplyLayout();
    });
    // Separate passes, so every layout group of the canvas has run before a scroll view syncs, and
    // scrollbars place their handles after both.
    c->object().ForEachComponentInChildren<ScrollRect>([](ScrollRect* s) {
      if (s->enabled()) s->Sync();
    });
    c->object().ForEachComponentInChildren<Scrollbar>([](Scrollbar* s) {
      if (s->enabled()) s->UpdateHandle();
    });
  }
}

// ---------------------------------------------------------------- input

bool UiSystem::HitTest(Vec2 p) { return TopmostTarget(p) != nullptr; }

Object* UiSystem::TopmostTarget(Vec2 p) {
  UpdateLayout();
  Vec2 screen = ScreenSize();
  // The walk goes in drawing order, so the last widget hit is the one drawn on top. It runs
  // every frame a finger is down, hence no list of candidates.
  Object* top = nullptr;
  for (Canvas* c : SortedCanvases())
    Walk(c->object(), {0, 0, screen.x, screen.y}, [&](Object& node, const Rect& visible) {
      // Testing the visible part keeps list items scrolled out of a clipping view from taking
      // presses.
      if (!visible.Empty() && visible.Contains(p) && TakesPresses(node)) top = &node;
    });
  return top;
}

Button* UiSystem::ButtonAt(Vec2 p) { return ReceiverOf(TopmostTarget(p)).button; }

void UiSystem::ProcessInput() {
  // AfterInput and direct callers may both come here in one frame; a second pass would repeat the
  // press or click.
  if (processedFrame == world.time.frameCount) return;
  processedFrame = world.time.frameCount;
  InstallHitTest();
  const Input& in = world.input;
  Vec2 p = in.MousePosition();
  bool pressed = in.RawPressed(), released = in.RawReleased(), held = in.RawHeld();
  // The core input tells which presses the hit test gave to the widgets: the game does not see them.
  if (pressed && held) {
    // Pressed, released and still held means one press ended and another began. The old one is
    // finished first, since Press wipes the state Release needs.
    if (released) Release(p);  // an earlier press ended within this frame
    if (!in.GetMouseButton()) Press(p);
  } else if (pressed && released) {
    // A whole tap fell between two frames. With no button held any more, the up event tells
    // whether the game got it.
    if (!in.GetMouseButtonUp()) {
      Press(p);
      Release(p);
    }
  } else if (released) {
    // The last movement counts before the release: a finger that jumps past the threshold in this
    // frame scrolls the list and does not click the item.
    Drag(p);
    Release(p);
  } else if (held) {
    Drag(p);
  }
  // Drags moved content and bars: settle them before the game's updates read positions.
  UpdateLayout();
}

void UiSystem::AfterInput() { ProcessInput(); }

// Starts from a clean state, then records who owns the press: a button with the scroll view around
// it, a scrollbar, or a scroll view alone. Handles are used because the widget may be destroyed
// before the release.
void UiSystem::Press(Vec2 p) {
  pressedButton.Reset();
  pressedScroll.Reset();
  draggedScroll.Reset();
  draggedBar.Reset();
  pressPosition = lastPosition = p;
  Object* hit = TopmostTarget(p);
  Receiver r = ReceiverOf(hit);
  if (r.button) {
    pressedButton = r.button->HandleOf<Button>();
    if (ScrollRect* s = EnclosingScroll(r.button->object().Parent())) pressedScroll = s->HandleOf<ScrollRect>();
  } else if (r.bar) {
    draggedBar = r.bar->HandleOf<Scrollbar>();
    r.bar->JumpTo(p);
  } else if (r.scroll) {
    draggedScroll = r.scroll->HandleOf<ScrollRect>();
  }
}

void UiSystem::Drag(Vec2 p) {
  Vec2 d = p - lastPosition;
  if (Scrollbar* bar = draggedBar.Get()) {
    bar->DragBy(d);
  } else if (ScrollRect* scroll = draggedScroll.Get()) {
    scroll->DragBy(d);
  } else if (ScrollRect* around = pressedScroll.Get(); around && pressedButton) {
    // A finger sliding over a list item means to scroll the list, not to press the item.
    const Canvas* canvas = around->GetComponent<RectTransform>()
                               ? around->GetComponent<RectTransform>()->GetCanvas() : nullptr;
    // The threshold is in canvas units and positions are in pixels: 20 units at a scale factor of
    // 1.5 allow 30 pixels of travel.
    float threshold = dragThreshold * (canvas ? canvas->ScaleFactor() : 1.0f);
    if (Vec2::Distance(p, pressPosition) > threshold) {
      draggedScroll = pressedScroll;
      pressedButton.Reset();
      pressedScroll.Reset();
      // Moves by the full distance since the press, not just this frame's step, so the content
      // catches up with the finger. The press on the button is already dropped, so the release
      // will not click.
      around->DragBy(p - pressPosition);
    }
  }
  // Updated even when nothing is dragged, since ShowsPressed tests this point.
  lastPosition = p;
}

void UiSystem::Release(Vec2 p) {
  Button* button = pressedButton.Get();
  // A click needs the press and the release on the same button, still interactable. Sliding off
  // and back on counts, as only the end point is tested.
  bool click = button && button->IsInteractable() && ButtonAt(p) == button;
  pressedButton.Reset();
  pressedScroll.Reset();
  draggedScroll.Reset();
  draggedBar.Reset();
  lastPosition = p;
  // Comes after the state is cleared, so whatever the click sets off finds no press under way.
  if (click) button->Click();
}

bool UiSystem::ShowsPressed(const Button& button) const {
  if (pressedButton.Get() != &button || !world.input.RawHeld()) return false;
  const RectTransform* rt = button.GetComponent<RectTransform>();
  return rt && rt->ScreenRect().Contains(lastPosition);
}

void UiSystem::BeforeSceneUnload() {
  // Forgets the press, so a finger lifted after the scene change clicks nothing.
  pressedButton.Reset();
  pressedScroll.Reset();
  draggedScroll.Reset();
  draggedBar.Reset();
}

// ---------------------------------------------------------------- drawing

void UiSystem::Render() {
  if (drawInRender) Draw();
}

// Dereferences the renderer, so callers check it first. The cache belongs to one renderer and is
// remade when the pointer changes; the font is kept, and a failed open is not tried again.
void UiSystem::EnsureTextCache() {
  if (textCache && textRenderer == renderer) return;
  textCache.reset();
  if (!font) {
    font = std::make_unique<Font>();
    font->Open();  // logs its own failure; labels then draw nothing
  }
  textCache = std::make_unique<TextCache>(*renderer, *font);
  textRenderer = renderer;
}

void UiSystem::Draw() {
  if (!renderer || !renderer->IsCreated()) return;
  EnsureTextCache();
  UpdateLayout();
  // A new painter for each draw starts with the full screen as its clip and no scaling.
  UiPainter painter(*renderer, textCache.get());
  for (Canvas* c : SortedCanvases()) DrawNode(c->object(), painter);
  textCache->EndFrame();
}

TextCache* UiSystem::Texts() {
  if (!renderer || !renderer->IsCreated()) return nullptr;
  EnsureTextCache();
  return textCache.get();
}

int UiSystem::DrawnTextSize(Text& label) {
  RectTransform* rt = label.object().GetComponent<RectTransform>();
  TextCache* cache = Texts();
  if (!rt || !cache) return 0;
  // As DrawNode measures it.
  const float pixelsPerUnit = rt->PixelsPerUnit().y * label.object().LocalScale().y;
  return label.PixelSize(*cache, rt->ScreenRect(), pixelsPerUnit);
}

void UiSystem::PrepareTexts(Object& root) {
  if (!Texts()) return;
  // Starting at the children is what lets an inactive root pass, as PrepareNode turns back at
  // inactive nodes.
  for (int i = 0; i < root.ChildCount(); ++i) PrepareNode(*root.GetChild(i));
}

bool UiSystem::PrepareShownTexts(const std::function<bool()>& inTime) {
  // Without a renderer there is nothing to make, and true keeps a caller from waiting for it.
  if (!Texts()) return true;
  UpdateLayout();
  // Labels made already are found in the cache, so a later call picks up where this one stopped.
  for (Canvas* c : SortedCanvases())
    if (!PrepareNode(c->object(), &inTime)) return false;
  return true;
}

bool UiSystem::PaintShownPictures(const std::function<bool()>& inTime) {
  bool done = true;
  world.ForEachObjectOfType<UiImage>([&](UiImage* image) {
    // The iteration cannot be broken off, so once time is up the remaining images are skipped
    // here.
    if (!done || !image->enabled() || !image->sprite) return;
    while (!image->sprite->Painted()) {
      // Asked before each step, so a step once begun is finished. A later call goes on with the
      // sprites still unpainted.
      if (!inTime()) {
        done = false;
        return;
      }
      image->sprite->PaintStep();
    }
  });
  return done;
}

bool UiSystem::PrepareNode(Object& node, const std::function<bool()>* inTime) {
  // What DrawNode would reach: the rects and scales it draws the labels with.
  if (!node.ActiveSelf()) return true;
  bool going = true;
  if (RectTransform* rt = node.GetComponent<RectTransform>()) {
    const Rect r = rt->ScreenRect();
    const float pixelsPerUnit = rt->PixelsPerUnit().y * node.LocalScale().y;
    node.ForEachComponent<Text>([&](Text* label) {
      if (!going || !label->enabled()) return;
      // Time is asked for before every enabled label, cached or not, so false can come back even
      // when the rest is already made.
      if (inTime && !(*inTime)()) {
        going = false;
        return;
      }
      label->Prepare(*textCache, r, pixelsPerUnit);
    });
  }
  for (int i = 0; going && i < node.ChildCount(); ++i) {
    Object* child = node.GetChild(i);
    if (!child->GetComponent<Canvas>()) going = PrepareNode(*child, inTime);
  }
  return going;
}

// Draws the node's own graphics, then its children on top. Tint, scale and clip are pushed on the
// way in and popped after the children, so they cover the subtree and do not leak to siblings.
void UiSystem::DrawNode(Object& node, UiPainter& painter) {
  if (!node.ActiveSelf()) return;
  RectTransform* rt = node.GetComponent<RectTransform>();
  bool scaled = false, clipped = false, tinted = false;
  if (rt) {
    Rect r = rt->ScreenRect();
    Button* button = node.GetComponent<Button>();
    if (button && button->enabled()) {
      bool down = ShowsPressed(*button);
      Color tint = !button->IsInteractable() ? button->disabledColor
                   : down                    ? button->pressedColor
                                             : button->normalColor;
      if (UiImage* target = button->TargetImage()) {
        // The target image may sit on a child, so its tint waits in the list until that child is
        // drawn.
        tints.push_back({target, tint});
        tinted = true;
      }
      if (down) {
        // Scales about the pivot: x 100, width 200 and pivot 0.5 give a centre of 200. The painter
        // alone applies this, and the rects handed to the graphics stay unscaled.
        painter.PushScale({r.x + rt->pivot.x * r.width, r.y + rt->pivot.y * r.height},
                          button->pressedScale);
        scaled = true;
      }
    }
    float pixelsPerUnit = rt->PixelsPerUnit().y * node.LocalScale().y;
    node.ForEachComponent<Graphic>([&](Graphic* g) {
      if (!g->enabled()) return;
      Color tint = Color::White();
      // The last match wins, so if two nested buttons target the same image, the inner one's tint
      // is used.
      for (auto& [graphic, t] : tints)
        if (graphic == g) tint = t;
      g->Draw(painter, r, tint, pixelsPerUnit);
    });
    if (rt->clipChildren) {
      // Pushed after the node's own graphics, so only the children are cut to its rect.
      painter.PushClip(r);
      clipped = true;
    }
  }
  for (int i = 0; i < node.ChildCount(); ++i) {
    Object* child = node.GetChild(i);
    if (!child->GetComponent<Canvas>()) DrawNode(*child, painter);
  }
  if (clipped) painter.PopClip();
  if (scaled) painter.PopScale();
  if (tinted) tints.pop_back();
}

// ---------------------------------------------------------------- queries

Object* UiSystem::FindActiveWidget(const std::string& objectName) {
  Rect visible;
  return FindVisible(objectName, visible);
}

std::optional<Vec2> UiSystem::WidgetCentreOnScreen(const std::string& objectName) {
  Rect visible;
  // A widget clipped away entirely has no point to click, though FindActiveWidget still returns
  // it.
  if (!FindVisible(objectName, visible) || visible.Empty()) return std::nullopt;
  return visible.Centre();
}

// Later matches overwrite earlier ones, leaving the one drawn on top. The visible rect is
// untouched when nothing is found.
Object* UiSystem::FindVisible(const std::string& objectName, Rect& visible) {
  UpdateLayout();
  Vec2 screen = ScreenSize();
  Object* found = nullptr;
  for (Canvas* c : SortedCanvases())
    Walk(c->object(), {0, 0, screen.x, screen.y}, [&](Object& node, const Rect& v) {
      if (node.name != objectName) return;
      found = &node;
      visible = v;
    });
  return found;
}

namespace {

/// Names from the root down, joined by '/'.
std::string PathOf(const Object& o) {
  return o.Parent() ? PathOf(*o.Parent()) + "/" + o.name : o.name;
}

}  // namespace

std::map<std::string, std::string> UiSystem::ActiveLabels() const {
  std::vector<const Text*> shown;
  std::map<std::string, int> uses;
  for (const Text* t : world.FindObjectsOfType<Text>())
    if (t->enabled()) {
      shown.push_back(t);
      // Names are counted in full before any key is built, so the first of several sharing labels
      // gets its path too.
      ++uses[t->object().name];
    }
  std::map<std::string, std::string> labels;
  for (const Text* t : shown) {
    // A name that several labels share is told apart by the path to each.
    std::string key = uses[t->object().name] > 1 ? PathOf(t->object()) : t->object().name;
    std::string unique = key;
    // Two labels at the path A/Glyph become A/Glyph and A/Glyph#2. The loop also catches a plain
    // name that equals a key already taken.
    for (int n = 2; labels.count(unique); ++n) unique = key + "#" + std::to_string(n);
    labels.emplace(std::move(unique), t->text);
  }
  return labels;
}

}  // namespace hm
