#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Math.h"
#include "platform/gfx/Image.h"

struct _TTF_Font;

namespace hm {

class NumberLines;

/// Where lines sit across a text block, and where the block sits across its box.
enum class TextAlign { Left, Center, Right };
/// Where a text block sits down its box.
enum class TextVerticalAlign { Top, Middle, Bottom };

/// How a piece of text looks. Sizes are pixels.
struct TextStyle {
  /// Font size in pixels, 1..1000.
  int size = 32;
  /// Uses the bold file, or regular if that will not open.
  bool bold = false;
  /// Fill colour; its alpha fades the glyphs.
  Color color = Color::White();
  Color outlineColor = Color::Black();
  /// Outline drawn under the glyphs, pixels around each; 0 draws none.
  int outlineWidth = 0;
  /// Lines break between words to fit this width (inside the outline); 0 breaks only at '\n'.
  int wrapWidth = 0;
  TextAlign align = TextAlign::Left;
  /// Only used when placing the block in a box; the picture itself does not change.
  TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
};

/// Pixel size of a laid-out text block, outline included.
struct TextSize {
  int width = 0;
  int height = 0;
};

/// A font family (regular and bold file) opened at whatever sizes are asked for, turning UTF-8
/// text into pictures. A font that cannot be opened logs once; its text measures 0 x 0 and
/// renders nothing.
class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// Checks that the regular file opens (initialising SDL_ttf on first use). The bold file is
  /// tried when bold text is first asked for, falling back to regular.
  bool Open(const std::string& regularPath, const std::string& boldPath);
  /// Opens the game's own family, as GameFontFiles finds it.
  bool Open();
  /// True after a successful Open.
  bool IsOpen() const { return opened; }
  /// Size of the block Render would make; 0 x 0 for empty text or a font that is not open.
  TextSize Measure(const std::string& text, const TextStyle& style);
  /// Pixel width of the widest word, words parting at spaces and line breaks; 0 when not open.
  int WidestWord(const std::string& text, const TextStyle& style);
  /// Distance between baselines of consecutive lines, pixels; 0 when not open.
  int LineHeight(const TextStyle& style);
  /// Renders the block in the style's colours, lines aligned within it. False (out unchanged)
  /// for empty text or a font that is not open.
  bool Render(const std::string& text, const TextStyle& style, Image& out);

 private:
  struct Line {
    std::string text;
    int width = 0;
  };

  _TTF_Font* Face(int size, bool bold, int outline);
  /// The regular face for the style, or null (logging once) if the font is not usable.
  _TTF_Font* FillFace(const TextStyle& style);
  int Width(_TTF_Font* face, const std::string& text) const;
  std::vector<Line> Layout(_TTF_Font* face, const std::string& text, int wrapWidth) const;
  void WrapParagraph(_TTF_Font* face, const std::string& paragraph, int wrapWidth,
                     std::vector<Line>& lines) const;
  void BreakWord(_TTF_Font* face, const std::string& word, int wrapWidth, std::string& line,
                 std::vector<Line>& lines) const;

  std::string regularPath;
  std::string boldPath;
  bool opened = false;
  bool boldMissing = false;
  bool warnedClosed = false;
  /// Faces by (size, bold, outline): SDL_ttf keeps the outline per face, so each gets its own.
  std::map<std::tuple<int, bool, int>, _TTF_Font*> faces;
  /// Pictures of digits and of the text before them, for lines that end in a number.
  std::unique_ptr<NumberLines> numbers;
};

}  // namespace hm
