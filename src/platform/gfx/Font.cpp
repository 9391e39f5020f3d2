#include "platform/gfx/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

#include "platform/gfx/FontFiles.h"
#include "platform/gfx/SurfaceImage.h"
#include "platform/core/Log.h"

namespace hm {

namespace {

constexpr int kMaxSize = 1000;
constexpr int kMaxOutline = 100;

/// Length of the UTF-8 sequence that starts with this byte; stray bytes count as one.
size_t CodepointLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

/// Renders the line in the colour, opaque, and blends it over the block at (x, y) with `opacity`.
bool DrawLine(TTF_Font* face, const std::string& text, Color color, Image& block, int x, int y, float opacity) {
  const SDL_Color opaque = {static_cast<Uint8>(std::clamp(color.r, 0.0f, 1.0f) * 255.0f + 0.5f),
                            static_cast<Uint8>(std::clamp(color.g, 0.0f, 1.0f) * 255.0f + 0.5f),
                            static_cast<Uint8>(std::clamp(color.b, 0.0f, 1.0f) * 255.0f + 0.5f),
                            255};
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

Font::~Font() {
  for (auto& [key, face] : faces) TTF_CloseFont(face);
}

bool Font::Open() { return Open(GameFontFiles().regular, GameFontFiles().bold); }

bool Font::Open(const std::string& regular, const std::string& bold) {
  for (auto& [key, face] : faces) TTF_CloseFont(face);
  faces.clear();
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
      BreakWord(face, word, wrapWidth, line, lines);
    }
    start = end + 1;
  }
  lines.push_back({line, Width(face, line)});
}

void Font::BreakWord(_TTF_Font* face, const std::string& word, int wrapWidth, std::string& line,
                     std::vector<Line>& lines) const {
  // A word wider than the box is cut between characters rather than overflowing it.
  for (size_t i = 0; i < word.size();) {
    const size_t n =
        std::min(CodepointLength(static_cast<unsigned char>(word[i])), word.size() - i);
    const std::string grown = line + word.substr(i, n);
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
    if (!line.text.empty() && outlineFace) DrawLine(outlineFace, line.text, style.outlineColor, block, x, y, style.outlineColor.a);
    if (!line.text.empty()) DrawLine(face, line.text, style.color, block, x + outline, y + outline, style.color.a);
    y += TTF_FontLineSkip(face);
  }
  out = std::move(block);
  return true;
}

}  // namespace hm
