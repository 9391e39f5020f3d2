#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/gfx/Font.h"
#include "platform/gfx/Renderer.h"

namespace hm {

/// A rendered text block on the GPU.
struct TextTexture {
  TextureId id = 0;
  int width = 0;
  int height = 0;
  /// The alpha to draw it with: the block is kept at full strength, so that a fading label is
  /// rendered once, and its style's fade is applied by the drawing.
  float alpha = 1.0f;
};

/// Keeps the textures of recently drawn texts, so a label drawn every frame is rendered once.
/// Entries are keyed by text and look (size, bold, colours, outline, wrap, alignment), the colours'
/// alphas only relative to the stronger of the two; one not used for `keepFrames` frames is freed
/// by EndFrame. The renderer and font must outlive it.
class TextCache {
 public:
  TextCache(Renderer& renderer, Font& font) : renderer(renderer), font(font) {}
  ~TextCache() { Clear(); }
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// The texture for the text, rendering it on a miss; id 0 for empty text or an unusable font.
  /// Draw it with its `alpha` times the tint's.
  TextTexture Get(const std::string& text, const TextStyle& style);
  /// The same, keeping the block at least `keepFor` frames after this use (more than
  /// `keepFrames`, for a text shown again and again with pauses between, such as a callout).
  TextTexture Get(const std::string& text, const TextStyle& style, int keepFor);
  /// Makes the text's block ahead of its first drawing (a scene's labels while another scene
  /// runs): kept, however long it waits, until it is first used, then freed like any other.
  void Prepare(const std::string& text, const TextStyle& style);
  /// Draws the text placed in `box` (screen pixels) by the style's alignments, snapped to whole
  /// pixels, its colours multiplied by `tint`. False when nothing could be drawn.
  bool Draw(const std::string& text, const TextStyle& style, const RectF& box,
            Color tint = Color::White());
  /// Size of the block the text would make in that style.
  TextSize Measure(const std::string& text, const TextStyle& style) { return font.Measure(text, style); }
  /// Pixel width of the text's widest word (words part at spaces and line breaks).
  int WidestWord(const std::string& text, const TextStyle& style) { return font.WidestWord(text, style); }
  /// Ends a frame: frees entries unused for more than `keepFrames` frames.
  void EndFrame();
  /// Frees every entry.
  void Clear();
  /// Number of texts currently held.
  size_t Count() const { return entries.size(); }
  /// Number of blocks rendered so far, each a miss.
  size_t Renders() const { return renders; }

  /// Frames an entry may go unused before it is freed; 0 keeps only this frame's texts.
  int keepFrames = 120;

 private:
  struct Entry {
    TextTexture texture;
    std::uint64_t lastUsed = 0;
    /// Prepared and not used yet.
    bool waiting = false;
    /// Frames it is kept after its latest use, where longer than keepFrames.
    std::uint64_t keep = 0;
  };

  static std::string Key(const std::string& text, const TextStyle& style);
  /// The entry for the text, rendered on a miss and marked used this frame; null for empty
  /// text or an unusable font. `alpha` gets the fade the block is to be drawn with.
  Entry* Fetch(const std::string& text, const TextStyle& style, float& alpha);

  Renderer& renderer;
  Font& font;
  std::unordered_map<std::string, Entry> entries;
  std::uint64_t frame = 0;
  size_t renders = 0;
};

}  // namespace hm
