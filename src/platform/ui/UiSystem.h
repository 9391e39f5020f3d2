#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/ui/Rect.h"

namespace hm {

class Button;
class Canvas;
class Font;
class Graphic;
class Renderer;
class RenderSystem;
class Scrollbar;
class ScrollRect;
class Text;
class TextCache;
class UiPainter;

/// Runs the widgets of one world: takes presses in the frame's input (through
/// Input::widgetHitTest, so presses on widgets never reach the game), dispatches clicks and drags,
/// lays out and draws every active canvas. Also the way in for scripted clicks and state dumps.
class UiSystem final : public System {
 public:
  explicit UiSystem(World& world);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  /// The world's UiSystem, added on first use.
  static UiSystem& Of(World& world);

  /// Where canvases are drawn; null draws nothing. Must outlive this system or be reset first.
  Renderer* renderer = nullptr;
  /// The screen size in pixels while there is no renderer (tests, tools).
  Vec2 screenSize{1920, 1080};
  /// Draw in this system's Render hook; turn off when the world renderer draws the canvases
  /// through Draw() after the world.
  bool drawInRender = true;
  /// Canvas units a press on a button inside a scroll view may travel before it becomes a scroll.
  float dragThreshold = 20;

  /// Draws the canvases from the world renderer's afterWorld hook (after whatever it already
  /// runs there), on its renderer, instead of in this system's own Render.
  void AttachTo(RenderSystem& renderSystem);
  /// Screen pixels: the renderer's drawable size; without one, the RenderSystem's screen if the
  /// world has one, else screenSize.
  Vec2 ScreenSize() const;

  /// This frame's press, drag and release; runs once per frame however often it is called.
  void ProcessInput();
  /// Lays out and draws every active canvas, lowest sortingOrder first.
  void Draw();
  /// Makes ahead the text blocks that Draw would make for the labels of a widget tree under
  /// `root` (a canvas), even while the root itself is inactive, so that a scene about to be
  /// loaded draws its labels at once. Nothing is drawn.
  void PrepareTexts(Object& root);
  /// Makes ahead the text blocks the next Draw would make for every canvas shown, laid out as
  /// it would lay them out, so that the frame that first shows a scene renders few or none;
  /// stops once `inTime` says the time is up. True once every block is made.
  bool PrepareShownTexts(const std::function<bool()>& inTime);
  /// Paints the pictures of the shown images that are painted when first drawn, a stretch at a
  /// time while `inTime` says there is time. True once none is left unpainted.
  bool PaintShownPictures(const std::function<bool()>& inTime);
  /// The text cache, made on the renderer on first use; null without a renderer.
  TextCache* Texts();
  /// The type's size in screen pixels a label is drawn in where it stands now, shrinking and
  /// every parent's scale included; 0 without a font or a rect.
  int DrawnTextSize(Text& label);
  /// Dispatches the widgets' input, so that clicks act before the frame's physics and updates.
  void AfterInput() override;
  void Render() override;
  void BeforeSceneUnload() override;

  /// True when a screen point (pixels, y up) is over an active widget that takes presses.
  bool HitTest(Vec2 screenPoint);
  /// The topmost active widget of that name (later canvases and siblings win), or null.
  Object* FindActiveWidget(const std::string& objectName);
  /// Screen centre of the visible part of that widget, for scripted clicks.
  std::optional<Vec2> WidgetCentreOnScreen(const std::string& objectName);
  /// Text of every active label by its object's name, or, for a name several active labels
  /// share, by the path of names from the root ("UI/p_Pause/Reset/Glyph"); a path that is
  /// still shared gets "#2", "#3", ... in creation order.
  std::map<std::string, std::string> ActiveLabels() const;
  /// Held down with the pointer still inside: drawn pressed.
  bool ShowsPressed(const Button& button) const;
  /// Runs layout groups, scroll views and scrollbars of every active canvas.
  void UpdateLayout();

 private:
  void InstallHitTest();
  Object* TopmostTarget(Vec2 p);
  Button* ButtonAt(Vec2 p);
  void Press(Vec2 p);
  void Drag(Vec2 p);
  void Release(Vec2 p);
  void DrawNode(Object& node, UiPainter& painter);
  /// Prepares the labels DrawNode would reach under node; false, leaving the rest, once inTime
  /// (where given) says the time is up.
  bool PrepareNode(Object& node, const std::function<bool()>* inTime = nullptr);
  void EnsureTextCache();
  /// The topmost widget of that name and the unclipped part of its screen rect, or null.
  Object* FindVisible(const std::string& objectName, Rect& visible);

  World& world;
  std::unique_ptr<Font> font;
  std::unique_ptr<TextCache> textCache;
  Renderer* textRenderer = nullptr;  ///< the renderer textCache was made on
  int64_t processedFrame = -1;
  Handle<Button> pressedButton;
  Handle<ScrollRect> pressedScroll;  ///< the scroll view around the pressed button
  Handle<ScrollRect> draggedScroll;
  Handle<Scrollbar> draggedBar;
  Vec2 pressPosition, lastPosition;
  /// Active, enabled canvases in drawing order, into a list kept between calls; valid until
  /// the next call.
  const std::vector<Canvas*>& SortedCanvases();
  std::vector<Canvas*> canvases;
  /// While drawing: buttons' target images and the tint each gets.
  std::vector<std::pair<const Graphic*, Color>> tints;
};

}  // namespace hm
