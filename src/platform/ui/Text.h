#pragma once
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace hm {

/// A label: UTF-8 text (DejaVu Sans covers Latin and Cyrillic), wrapped inside its rect.
class Text final : public ComponentOf<Text, Graphic> {
 public:
  std::string text;
  /// Canvas units.
  float fontSize = 40;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  /// Breaks lines between words to fit the rect's width; off breaks only at '\n'.
  bool wrap = true;
  bool outline = false;
  Color outlineColor = Color::Black();
  /// Canvas units around each glyph; at least one pixel when outline is on.
  float outlineWidth = 2;

  void Draw(UiPainter& painter, const Rect& screenRect, Color tint, float pixelsPerUnit) override;
};

}  // namespace hm
