#include "platform/gfx/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "platform/gfx/FontFiles.h"
#include "platform/gfx/SurfaceImage.h"
#include "platform/core/Log.h"

namespace hm {

namespace {

// A size above its limit is refused with a log line in FillFace, while an outline beyond its limit
// is quietly clamped.
constexpr int kMaxSize = 1000;
constexpr int kMaxOutline = 100;

/// Length of the UTF-8 sequence that starts with this byte; stray bytes count as one.
size_t CodepointLength(unsigned char lead) {
  // The tests run from the highest lead down, because a four-byte lead would also pass the lower
  // ones: 0xE2 fails the first, passes the second and gives 3. Continuation bytes, 0x80 to 0xBF,
  // fall through to 1.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

Uint8 ColourByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

/// The alphas of a piece of text as SDL_ttf renders it alone, and how far it moves the pen.
struct AlphaPiece {
  int width = 0, height = 0, advance = 0;
  std::vector<std::uint8_t> alpha;
};

/// SDL_ttf's picture of the text (white, opaque) as alphas; false if it cannot be had.
bool RenderAlphas(TTF_Font* face, const std::string& text, AlphaPiece& out) {
  SDL_Surface* surface = TTF_RenderUTF8_Blended(face, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return false;
  const bool usable = surface->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(surface);
  if (usable) {
    out.width = surface->w;
    out.height = surface->h;
    out.alpha.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
    for (int y = 0; y < surface->h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                               static_cast<size_t>(y) * surface->pitch);
      for (int x = 0; x < surface->w; ++x)
        out.alpha[static_cast<size_t>(y) * surface->w + x] = static_cast<std::uint8_t>(row[x] >> 24);
    }
  }
  SDL_FreeSurface(surface);
  return usable;
}

/// Decodes UTF-8 loosely (a stray byte stands for itself).
std::vector<Uint32> Codepoints(const std::string& text) {
  std::vector<Uint32> out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t n = std::min(CodepointLength(lead), text.size() - i);
    Uint32 cp = n == 1 ? lead : lead & (0x7Fu >> n);
    for (size_t k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    out.push_back(cp);
    i += n;
  }
  return out;
}

}  // namespace

/// A line that ends in a number ("Score:153", "+4") is put together from pictures of its other
/// text and of each digit, made once per face, where SDL_ttf's own picture of the line is that
/// very composition: the glyphs it places side by side are merged by their alphas' bits, so a
/// glyph rendered alone and put at its pen position gives the same pixels. Each face and text
/// before the number is checked once against SDL_ttf's rendering of it followed by every digit;
/// where they differ in any pixel (kerning, a glyph reaching behind the pen) the line is always
/// rendered whole.
class NumberLines {
 public:
  /// Fills `argb` (width x height, alpha in the top byte) with the line in `colour`; false
  /// where it cannot be put together and must be rendered whole.
  bool Compose(TTF_Font* face, const std::string& text, SDL_Color colour, std::vector<std::uint32_t>& argb,
               int& width, int& height) {
    size_t digits = text.size();
    while (digits > 0 && text[digits - 1] >= '0' && text[digits - 1] <= '9') --digits;
    if (digits == text.size() || digits > kLongestPrefix) return false;
    const std::string prefix = text.substr(0, digits);
    Face& f = faces[face];
    auto checked = f.prefixes.find(prefix);
    if (checked == f.prefixes.end()) checked = f.prefixes.emplace(prefix, Check(face, f, prefix)).first;
    if (!checked->second) return false;
    return Put(face, f, prefix, text.substr(digits), colour.r << 16 | colour.g << 8 | colour.b, argb, width,
               height);
  }

  void Clear() { faces.clear(); }

 private:
  static constexpr size_t kLongestPrefix = 64;
  /// Pieces kept for a face before they are all made again.
  static constexpr size_t kMostPieces = 64;

  struct Face {
    std::map<std::string, AlphaPiece> pieces;
    std::map<std::string, bool> prefixes;
  };

  const AlphaPiece* Piece(TTF_Font* face, Face& f, const std::string& text) {
    if (auto it = f.pieces.find(text); it != f.pieces.end()) return &it->second;
    if (f.pieces.size() >= kMostPieces) f.pieces.clear();
    AlphaPiece piece;
    if (!RenderAlphas(face, text, piece)) return nullptr;
    // The pen's travel: each glyph's advance and the kerning between neighbours.
    Uint32 previous = 0;
    for (Uint32 cp : Codepoints(text)) {
      int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
      if (TTF_GlyphMetrics32(face, cp, &minX, &maxX, &minY, &maxY, &advance) != 0) return nullptr;
      if (previous) piece.advance += TTF_GetFontKerningSizeGlyphs32(face, previous, cp);
      piece.advance += advance;
      previous = cp;
    }
    return &f.pieces.emplace(text, std::move(piece)).first->second;
  }

  bool Put(TTF_Font* face, Face& f, const std::string& prefix, const std::string& number, std::uint32_t rgb,
           std::vector<std::uint32_t>& argb, int& width, int& height) {
    std::vector<std::pair<const AlphaPiece*, int>> placed;
    int pen = 0;
    Uint32 previous = 0;
    if (!prefix.empty()) {
      const AlphaPiece* p = Piece(face, f, prefix);
      if (!p) return false;
      placed.emplace_back(p, 0);
      pen = p->advance;
      previous = Codepoints(prefix).back();
    }
    for (char digit : number) {
      const AlphaPiece* p = Piece(face, f, std::string(1, digit));
      if (!p) return false;
      if (previous) pen += TTF_GetFontKerningSizeGlyphs32(face, previous, static_cast<Uint32>(digit));
      placed.emplace_back(p, pen);
      pen += p->advance;
      previous = static_cast<Uint32>(digit);
    }
    width = 0;
    height = placed.front().first->height;
    for (const auto& [p, x] : placed) {
      if (p->height != height || x < 0) return false;
      width = std::max(width, x + p->width);
    }
    if (width <= 0 || height <= 0) return false;
    argb.assign(static_cast<size_t>(width) * static_cast<size_t>(height), rgb);
    for (const auto& [p, x] : placed)
      for (int row = 0; row < height; ++row) {
        std::uint32_t* to = argb.data() + static_cast<size_t>(row) * width + x;
        const std::uint8_t* from = p->alpha.data() + static_cast<size_t>(row) * p->width;
        for (int i = 0; i < p->width; ++i) to[i] |= std::uint32_t{from[i]} << 24;
      }
    return true;
  }

  /// True where the pieces put together give SDL_ttf's own picture of the prefix and every digit.
  bool Check(TTF_Font* face, Face& f, const std::string& prefix) {
    const std::string probe = prefix + "0123456789";
    AlphaPiece whole;
    std::vector<std::uint32_t> argb;
    int width = 0, height = 0;
    if (!RenderAlphas(face, probe, whole) || !Put(face, f, prefix, "0123456789", 0, argb, width, height) ||
        width != whole.width || height != whole.height)
      return false;
    for (size_t i = 0; i < argb.size(); ++i)
      if ((argb[i] >> 24) != whole.alpha[i]) return false;
    return true;
  }

  std::map<TTF_Font*, Face> faces;
};

namespace {

/// Renders the line in the colour, opaque, and blends it over the block at (x, y) with `opacity`.
bool DrawLine(TTF_Font* face, const std::string& text, Color color, Image& block, int x, int y, float opacity,
              NumberLines& numbers) {
  const SDL_Color opaque = {ColourByte(color.r), ColourByte(color.g), ColourByte(color.b), 255};
  std::vector<std::uint32_t> composed;
  int width = 0, height = 0;
  if (numbers.Compose(face, text, opaque, composed, width, height)) {
    block.DrawArgb(composed.data(), width, width, height, x, y, opacity);
    return true;
  }
  SDL_Surface* surface = TTF_RenderUTF8_Blended(face, text.c_str(), opaque);
  if (!surface) {
    Warn("gfx: TTF_RenderUTF8_Blended failed: %s", TTF_GetError());
    return false;
  }
  bool ok = true;
  if (surface->format->format == SDL_PIXELFORMAT_ARGB8888 && surface->pitch % 4 == 0 && !SDL_MUSTLOCK(surface)) {
    // Straight from SDL_ttf's pixels: a converted copy and a picture of it were two more passes
    // over the line and two allocations, a large part of a big outlined block's cost.
    block.DrawArgb(static_cast<const std::uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, surface->h,
                   x, y, opacity);
  } else {
    Image glyphs;
    ok = ImageFromSurface(surface, glyphs);
    if (ok) block.Draw(glyphs, x, y, opacity);
  }
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace

Font::Font() : numbers(std::make_unique<NumberLines>()) {}

Font::~Font() {
  for (auto& [key, face] : faces) TTF_CloseFont(face);
}

bool Font::Open() { return Open(GameFontFiles().regular, GameFontFiles().bold); }

bool Font::Open(const std::string& regular, const std::string& bold) {
  for (auto& [key, face] : faces) TTF_CloseFont(face);
  faces.clear();
  numbers->Clear();
  opened = false;
  boldMissing = false;
  warnedClosed = false;
  // SDL_ttf counts its initialisations; it is never shut down because faces may outlive us.
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Warn("gfx: TTF_Init failed: %s", TTF_GetError());
    warnedClosed = true;
    return false;
  }
  regularPath = regular;
  boldPath = bold;
  opened = true;
  if (!Face(TextStyle{}.size, false, 0)) {
    opened = false;
    warnedClosed = true;
    return false;
  }
  return true;
}

_TTF_Font* Font::Face(int size, bool bold, int outline) {
  if (!opened) return nullptr;
  if (bold && boldMissing) bold = false;
  const auto key = std::make_tuple(size, bold, outline);
  if (const auto it = faces.find(key); it != faces.end()) return it->second;
  const std::string& path = bold ? boldPath : regularPath;
  TTF_Font* face = TTF_OpenFont(path.c_str(), size);
  if (!face) {
    Warn("gfx: TTF_OpenFont %s at %d px failed: %s", path.c_str(), size,
         TTF_GetError());
    if (!bold) return nullptr;
    boldMissing = true;
    return Face(size, false, outline);
  }
  if (outline > 0) TTF_SetFontOutline(face, outline);
  faces[key] = face;
  return face;
}

_TTF_Font* Font::FillFace(const TextStyle& style) {
  if (!opened) {
    if (!warnedClosed) Warn("gfx: font not open, text is not drawn");
    warnedClosed = true;
    return nullptr;
  }
  if (style.size < 1 || style.size > kMaxSize) {
    Warn("gfx: font size %d is outside 1..%d", style.size, kMaxSize);
    return nullptr;
  }
  return Face(style.size, style.bold, 0);
}

int Font::Width(_TTF_Font* face, const std::string& text) const {
  int w = 0, h = 0;
  if (text.empty() || TTF_SizeUTF8(face, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

std::vector<Font::Line> Font::Layout(_TTF_Font* face, const std::string& text,
                                     int wrapWidth) const {
  std::vector<Line> lines;
  size_t start = 0;
  // A trailing break adds an empty last line: "a\n" gives "a" and "", two lines of height.
  while (true) {
    const size_t end = text.find('\n', start);
    std::string paragraph = text.substr(start, end == std::string::npos ? end : end - start);
    // "\r\n" is one line break, as texts written on other systems have it.
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    WrapParagraph(face, paragraph, wrapWidth, lines);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

void Font::WrapParagraph(_TTF_Font* face, const std::string& paragraph, int wrapWidth,
                         std::vector<Line>& lines) const {
  if (wrapWidth <= 0) {
    lines.push_back({paragraph, Width(face, paragraph)});
    return;
  }
  std::string line;
  size_t start = 0;
  // Words are packed greedily. The `<=` lets a trailing space yield one last empty word, and start
  // = end + 1 then passes the size and ends the loop. Leading spaces vanish, because an empty word
  // on an empty line leaves it empty; repeated spaces inside a line are kept.
  while (start <= paragraph.size()) {
    size_t end = paragraph.find(' ', start);
    if (end == std::string::npos) end = paragraph.size();
    const std::string word = paragraph.substr(start, end - start);
    const std::string candidate = line.empty() ? word : line + " " + word;
    if (Width(face, candidate) <= wrapWidth) {
      line = candidate;
    } else {
      if (!line.empty()) lines.push_back({line, Width(face, line)});
      line.clear();
      // The tail of the word stays in `line`, so the following words can still join it.
      BreakWord(face, word, wrapWidth, line, lines);
    }
    start = end + 1;
  }
  // Pushed even when empty, so a blank paragraph keeps its height.
  lines.push_back({line, Width(face, line)});
}

void Font::BreakWord(_TTF_Font* face, const std::string& word, int wrapWidth, std::string& line,
                     std::vector<Line>& lines) const {
  // A word wider than the box is cut between characters rather than overflowing it.
  for (size_t i = 0; i < word.size();) {
    const size_t n =
        std::min(CodepointLength(static_cast<unsigned char>(word[i])), word.size() - i);
    const std::string grown = line + word.substr(i, n);
    // A character wider than the box still gets a line to itself, as an empty `line` accepts
    // whatever comes. With 10 px characters and a 25 px box, "abcde" pushes "ab" and "cd" and
    // leaves "e".
    if (!line.empty() && Width(face, grown) > wrapWidth) {
      lines.push_back({line, Width(face, line)});
      line = word.substr(i, n);
    } else {
      line = grown;
    }
    i += n;
  }
}

int Font::WidestWord(const std::string& text, const TextStyle& style) {
  _TTF_Font* face = text.empty() ? nullptr : FillFace(style);
  if (!face) return 0;
  int widest = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(" \n", start);
    if (end == std::string::npos) end = text.size();
    widest = std::max(widest, Width(face, text.substr(start, end - start)));
    start = end + 1;
  }
  return widest;
}

int Font::LineHeight(const TextStyle& style) {
  _TTF_Font* face = FillFace(style);
  return face ? TTF_FontLineSkip(face) : 0;
}

TextSize Font::Measure(const std::string& text, const TextStyle& style) {
  if (text.empty()) return {};
  _TTF_Font* face = FillFace(style);
  if (!face) return {};
  const std::vector<Line> lines = Layout(face, text, style.wrapWidth);
  int width = 0;
  for (const Line& line : lines) width = std::max(width, line.width);
  const int outline = std::clamp(style.outlineWidth, 0, kMaxOutline);
  const int height = static_cast<int>(lines.size()) * TTF_FontLineSkip(face);
  // Two lines, the widest 100 px, with a line skip of 40 and an outline of 3 give 106 x 86.
  return {width + 2 * outline, height + 2 * outline};
}

bool Font::Render(const std::string& text, const TextStyle& style, Image& out) {
  const TextSize size = Measure(text, style);
  if (size.width <= 0 || size.height <= 0) return false;
  _TTF_Font* face = FillFace(style);
  const int outline = std::clamp(style.outlineWidth, 0, kMaxOutline);
  _TTF_Font* outlineFace = outline > 0 ? Face(style.size, style.bold, outline) : nullptr;
  const int contentWidth = size.width - 2 * outline;
  Image block(size.width, size.height);
  int y = 0;
  for (const Line& line : Layout(face, text, style.wrapWidth)) {
    int x = 0;
    if (style.align == TextAlign::Center) x = (contentWidth - line.width) / 2;
    if (style.align == TextAlign::Right) x = contentWidth - line.width;
    if (!line.text.empty() && outlineFace)
      DrawLine(outlineFace, line.text, style.outlineColor, block, x, y, style.outlineColor.a, *numbers);
    if (!line.text.empty()) DrawLine(face, line.text, style.color, block, x + outline, y + outline, style.color.a, *numbers);
    y += TTF_FontLineSkip(face);
  }
  out = std::move(block);
  return true;
}

}  // namespace hm
