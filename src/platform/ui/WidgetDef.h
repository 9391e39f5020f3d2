#pragma once
#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/TextAnchor.h"

namespace hm {

class Object;
class RectTransform;
class Text;
class World;

/// Where a widget sits in its parent's rect: the RectTransform it is built with. Canvas
/// units, y up. The defaults are a 100-unit square at the parent's centre.
struct WidgetDef {
  /// The parent's point (0..1) the rect is anchored to: both anchors, for a fixed size, or
  /// the lower-left one when `anchorMax` is set.
  Vec2 anchor{0.5f, 0.5f};
  /// From the anchor reference point to the pivot.
  Vec2 position{};
  /// The rect's size; added to the span between the anchors when `anchorMax` is set.
  Vec2 size{100, 100};
  /// Point of the rect (0..1 of its size) that `position` places.
  Vec2 pivot{0.5f, 0.5f};
  /// The upper-right anchor of a rect that stretches with its parent (a strip, a column).
  std::optional<Vec2> anchorMax{};

  /// A rect spanning the parent from `anchorMin` to `anchorMax`, `size` beyond that span.
  static WidgetDef Span(Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    return {anchorMin, position, size, pivot, anchorMax};
  }
  /// The parent's whole rect.
  static WidgetDef Fill() { return Span({0, 0}, {1, 1}, {}, {}); }
};

/// How a label's text looks.
struct LabelStyle {
  /// Font size, canvas units.
  float size = 48;
  Color colour = Color::White();
  TextAnchor alignment = TextAnchor::MiddleCenter;
  /// Outline width in canvas units; 0 draws none.
  float outline = 0;
  Color outlineColour = Color::Black();
  bool bold = true;
  /// Off keeps the text on one line, as the game's labels are.
  bool wrap = false;
  /// Shrinks the text until it fits the rect.
  bool shrinkToFit = false;
};

/// Gives `o` (an object or a template) its RectTransform, placed by `def`.
RectTransform* PlaceWidget(Object& o, const WidgetDef& def);
/// Gives the widget `o` a label showing `text`.
Text* AddLabel(Object& o, const std::string& text, const LabelStyle& style);
/// A widget object named `name` under `parent` (null: at the root), placed by `def`.
Object* CreateWidget(World& world, Object* parent, const std::string& name, const WidgetDef& def);
/// A widget with a label showing `text`.
Text* CreateLabel(World& world, Object* parent, const std::string& name, const std::string& text,
                  const WidgetDef& def, const LabelStyle& style);

}  // namespace hm
