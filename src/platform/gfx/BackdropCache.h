#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gfx/BandPool.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texels.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace hm {

/// What a backdrop copy is made from: the picture and where it lies, its tint, the clear colour
/// under it and the frame size; a nine-slice picture also keeps its borders.
struct BackdropKey {
  TextureId id = 0;
  float cx = 0, cy = 0, w = 0, h = 0;
  Color color, under;
  int width = 0, height = 0;
  bool sliced = false;
  NineSliceBorder border;
  float borderScale = 1;
  bool operator==(const BackdropKey&) const = default;
};

/// A picture that covers the whole frame from behind, drawn once into a frame-sized copy in the
/// frame's own opaque format and then put down 1:1 each frame: a plain row copy. While the view
/// moves (a zoom), the copy would be made again every frame; the software renderer then draws the
/// picture straight into its frame instead, and the copy is made once the view rests.
class BackdropCache final {
 public:
  BackdropCache() = default;
  ~BackdropCache();
  BackdropCache(const BackdropCache&) = delete;
  BackdropCache& operator=(const BackdropCache&) = delete;

  /// True when the kept copy was made from `key`.
  bool Holds(const BackdropKey& key) const { return (texture || pixelsHeld) && key == made; }
  /// Makes the copy for `key` on `renderer`: a frame-sized target (kept while the frame size
  /// stays) cleared to `key.under`, on which `draw` puts the picture. False, with nothing held,
  /// when the target cannot be made or `draw` fails; the render target is restored either way.
  bool Make(SDL_Renderer* renderer, const BackdropKey& key, const std::function<bool()>& draw);
  /// Puts the kept copy down over the whole current target, opaque; a copy held on the CPU only
  /// goes straight into `frame`, the software renderer's frame.
  bool Put(SDL_Renderer* renderer, SDL_Surface* frame) const;
  /// Forgets the copy if it was made from this texture, whose pixels changed.
  void Forget(TextureId id);
  /// Frees the target; call before the renderer that made it goes.
  void Destroy();

  /// Notes the key of this frame's backdrop; true when the previous frame's was the same, so
  /// that a copy made now would serve again.
  bool Settled(const BackdropKey& key);
  /// Draws a plain (not nine-slice) picture straight into a software frame of 32-bit pixels:
  /// each repeat one scaled copy, as SDL's stretch of it samples (linear when `smooth`, else
  /// nearest), from the picture's
  /// texels tinted and laid over the clear colour once (kept while picture, tint and clear colour
  /// stay; `texels` reads them when needed, once for all the tints of a picture). Nothing of frame
  /// size is allocated per frame.
  /// False, having drawn nothing, when the texels cannot be had.
  bool DrawStraight(SDL_Surface* frame, const BackdropKey& key, bool smooth,
                    const std::function<bool(Texels&)>& texels);
  /// A straight drawing as large as a banded frame shares its rows out among the pool's threads.
  static constexpr long long kBandedArea = BandPool::kBandedArea;
  /// The pool a straight drawing shares its rows with (the shared one unless a test gives its own).
  void UseBands(BandPool& pool) { bandPool = &pool; }
  /// Keeps the software frame, holding just the backdrop drawn straight, as the copy for `key`:
  /// on the CPU alone when the frame is the key's size, else in a texture.
  bool Keep(SDL_Renderer* renderer, SDL_Surface* frame, const BackdropKey& key);
  /// The kept copy's pixels when it was kept from a software frame (rows without padding);
  /// null otherwise. Valid while Holds the key it was kept for.
  const std::vector<std::uint32_t>* Pixels() const { return pixelsHeld ? &pixels : nullptr; }
  /// Changes whenever the kept copy does.
  std::uint64_t Version() const { return version; }

  /// True when the repeats ForEachRepeat gives, each on the whole pixels DrawStraight puts it
  /// on, cover every pixel of the key's frame.
  static bool Covers(const BackdropKey& key);

  /// The repeats of a picture that a view reaching past it sees (a camera zoomed onto something
  /// beyond its edge, or dragged away): mirrored at each edge so that the grain runs on without a
  /// seam, instead of the clear colour; at most kBackdropRepeats each way. `tile` gets each
  /// repeat's centre and size, its edges on whole pixels shared with its neighbours, its turn in
  /// degrees and whether it is mirrored left-right; the result is true when every call returned
  /// true. A picture that covers the frame is one repeat.
  static bool ForEachRepeat(
      const BackdropKey& key,
      const std::function<bool(float cx, float cy, float w, float h, float rotationDeg, bool flipX)>& tile);

 private:
  /// The frame-sized texture the copy lives in, made again when the frame's size changes.
  bool Target(SDL_Renderer* renderer, const BackdropKey& key);

  SDL_Texture* texture = nullptr;
  BackdropKey made;
  std::vector<std::uint32_t> pixels;
  bool pixelsHeld = false;
  std::uint64_t version = 0;
  BackdropKey previous;
  /// The picture's own texels, untinted, and whose they are.
  Texels picture;
  TextureId pictureId = 0;
  /// The picture over the clear colour, opaque, and what it was made from.
  Texels board;
  TextureId boardId = 0;
  Color boardColor, boardUnder;
  /// One row of the picture sampled between two of its rows, one for each band drawing, kept
  /// between frames.
  std::vector<std::vector<std::uint32_t>> columns;
  /// The threads that share a large straight drawing's rows.
  BandPool* bandPool = &BandPool::Shared();
  /// For each pixel of a repeat's row: the column sampled and the next one's weight.
  std::vector<std::uint32_t> samples;
  /// Their weights laid out for the row mixer, the same for every row of the repeat.
  std::vector<std::uint16_t> lanes;
};

}  // namespace hm
