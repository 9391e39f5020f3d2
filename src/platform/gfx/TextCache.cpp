/*
 * Renders each text once at full strength, keeps its texture under a key of text and look, and
 * leaves the fade to the drawing. Get and Prepare both go through Fetch, which stamps the entry
 * with the frame counter. EndFrame measures age against those stamps and then advances the
 * counter, so it belongs after a frame's drawing, once per frame.
 */
#include "platform/gfx/TextCache.h"

#include <algorithm>
#include <cmath>

namespace hm {

namespace {

// Colours that round to the same 8-bit steps share a block; 0.5 becomes 128.
void AppendColor(std::string& key, Color c) {
  for (float v : {c.r, c.g, c.b, c.a}) {
    key.push_back(static_cast<char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)));
  }
}

float AlignedStart(float boxStart, float boxSize, float size, int alignment) {
  if (alignment == 1) return boxStart + (boxSize - size) * 0.5f;
  if (alignment == 2) return boxStart + boxSize - size;
  return boxStart;
}

/// The style at full strength, which a fade scales both colours' alphas from alike: rendered
/// so, the block serves every step of the fade. `alpha` gets the fade.
TextStyle FullStrength(const TextStyle& style, float& alpha) {
  const float fill = std::clamp(style.color.a, 0.0f, 1.0f);
  const float outline = style.outlineWidth > 0 ? std::clamp(style.outlineColor.a, 0.0f, 1.0f) : 0.0f;
  const float strength = std::max(fill, outline);
  TextStyle full = style;
  if (strength > 0.0f) {
    // Fill 0.5 with outline 0.25 becomes 1.0 and 0.5, drawn at alpha 0.5, so their ratio survives
    // the fade.
    full.color.a = fill / strength;
    full.outlineColor.a = style.outlineWidth > 0 ? outline / strength : style.outlineColor.a;
  }
  alpha = strength > 0.0f ? strength : 1.0f;
  return full;
}

}  // namespace

std::string TextCache::Key(const std::string& text, const TextStyle& style) {
  // The text comes last so that no text can pose as another style.
  std::string key = std::to_string(style.size) + ',' + (style.bold ? 'b' : 'r') + ',' +
                    std::to_string(style.outlineWidth) + ',' + std::to_string(style.wrapWidth) +
                    ',' + std::to_string(static_cast<int>(style.align)) + ',';
  // These raw bytes may equal a separator, but there are always four per colour, so the key stays
  // unambiguous.
  AppendColor(key, style.color);
  AppendColor(key, style.outlineColor);
  key.push_back('|');
  key += text;
  return key;
}

TextCache::Entry* TextCache::Fetch(const std::string& text, const TextStyle& style, float& alpha) {
  if (text.empty()) return nullptr;
  const TextStyle full = FullStrength(style, alpha);
  std::string key = Key(text, full);
  if (auto it = entries.find(key); it != entries.end()) {
    it->second.lastUsed = frame;
    return &it->second;
  }
  Image block;
  // A failure stores nothing, so the next request for the text tries again.
  if (!font.Render(text, full, block)) return nullptr;
  ++renders;
  const TextureId id = renderer.CreateTexture(block);
  if (id == 0) return nullptr;
  Entry& entry = entries[std::move(key)];
  entry = {{id, block.Width(), block.Height(), 1.0f}, frame};
  return &entry;
}

TextTexture TextCache::Get(const std::string& text, const TextStyle& style) { return Get(text, style, 0); }

TextTexture TextCache::Get(const std::string& text, const TextStyle& style, int keepFor) {
  float alpha = 1;
  Entry* entry = Fetch(text, style, alpha);
  if (!entry) return {};
  // The first use ends a prepared entry's wait; from here it ages like the others.
  entry->waiting = false;
  // The longest keepFor asked so far wins; a later, shorter one does not cut it.
  entry->keep = std::max(entry->keep, static_cast<std::uint64_t>(std::max(keepFor, 0)));
  TextTexture texture = entry->texture;
  texture.alpha = alpha;
  return texture;
}

void TextCache::Prepare(const std::string& text, const TextStyle& style) {
  float alpha = 1;
  // An entry already in use is marked too, and then held until the next Get.
  if (Entry* entry = Fetch(text, style, alpha)) entry->waiting = true;
}

bool TextCache::Draw(const std::string& text, const TextStyle& style, const RectF& box,
                     Color tint) {
  const TextTexture texture = Get(text, style);
  if (texture.id == 0) return false;
  const float w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
  // The top left corner is rounded, not the centre: a block 5 wide at x 10 is passed on with
  // centre 12.5.
  const float x = std::round(AlignedStart(box.x, box.w, w, static_cast<int>(style.align)));
  const float y = std::round(AlignedStart(box.y, box.h, h, static_cast<int>(style.verticalAlign)));
  return renderer.DrawTexture(texture.id, x + w * 0.5f, y + h * 0.5f, w, h, 0.0f,
                              Color{tint.r, tint.g, tint.b, tint.a * texture.alpha});
}

void TextCache::EndFrame() {
  const std::uint64_t keep = static_cast<std::uint64_t>(std::max(keepFrames, 0));
  for (auto it = entries.begin(); it != entries.end();) {
    // With 120 frames to keep, an entry last used in frame 10 goes at the end of frame 131.
    if (!it->second.waiting && frame - it->second.lastUsed > std::max(keep, it->second.keep)) {
      renderer.DestroyTexture(it->second.texture.id);
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
  ++frame;
}

// Waiting entries go too, and texture ids handed out earlier are no longer valid.
void TextCache::Clear() {
  for (auto& [key, entry] : entries) renderer.DestroyTexture(entry.texture.id);
  entries.clear();
}

}  // namespace hm
