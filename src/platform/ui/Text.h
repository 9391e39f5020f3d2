#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/gfx/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace hm {

class TextCache;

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
  /// Drawn at its alpha times the fill's, so a label fading out fades as a whole.
  Color outlineColor = Color::Black();
  /// Canvas units around each glyph; at least one pixel when outline is on.
  float outlineWidth = 2;
  /// Draws smaller than fontSize, down to minFontSize, when the text would otherwise spill out
  /// of its rect or have a word cut across two lines; fontSize itself is left as it is.
  bool shrinkToFit = false;
  /// Canvas units; the smallest size shrinkToFit goes down to.
  float minFontSize = 12;
  /// Frames the label's blocks are kept after it was last drawn, where longer than the text
  /// cache keeps them: a notice shown again and again, with pauses longer than that between,
  /// would otherwise render its text afresh at each showing.
  int keepFrames = 0;

  /// While the label's own scale is other than 1 and has changed within the last few frames (a
  /// pop, a wobble, its first showing), the block made for its rect at scale 1 is drawn scaled,
  /// as a picture: type set afresh at every step of an animation would render a new block each
  /// frame. Once the scale holds still the type is set crisp at that size again.
  void Draw(UiPainter& painter, const Rect& screenRect, Color tint, float pixelsPerUnit) override;
  /// Makes the block Draw would draw in that rect ahead of its first drawing.
  void Prepare(TextCache& cache, const Rect& screenRect, float pixelsPerUnit);
  /// The type's size in pixels Draw would set the text in, in that rect (after shrinkToFit).
  int PixelSize(TextCache& cache, const Rect& screenRect, float pixelsPerUnit);

 private:
  /// The style the text is rendered in, in that rect.
  TextStyle StyleIn(TextCache& cache, const Rect& r, float pixelsPerUnit);
  /// The largest pixel size, from style.size down, at which the text fits the rect.
  int FittedSize(TextCache& cache, TextStyle style, const Rect& r, int smallest);

  /// The last fit, so a label that does not change is measured once.
  struct Fit {
    std::string text;
    int width = -1, height = -1, size = -1, outline = -1;
    bool bold = false, wrap = false;
    int result = 0;
  };
  Fit fit_;
  /// The own scale of the latest drawing, none before the first, and the frame it last changed
  /// (or was first drawn).
  std::optional<Vec2> drawnScale_;
  int64_t scaleMovedAt_ = 0;

  /// Draws the block made at scale 1, scaled by `scale` about the rect's pivot; false when the
  /// label has no rect to measure that block in.
  bool DrawScaledBlock(UiPainter& painter, TextCache& cache, const Rect& screenRect, Color tint, float scale);
  /// Places a block of that size in the rect as the alignment says, on whole pixels.
  Rect BlockRect(const Rect& screenRect, float w, float h) const;
};

}  // namespace hm
