#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/gfx/Image.h"
#include "platform/gfx/Painting.h"
#include "platform/gfx/Renderer.h"
#include "platform/render/Sprite.h"

namespace hm {

/// How a picture becomes a sprite.
struct SpriteOptions {
  float pixelsPerUnit = 100;   ///< texture pixels per world unit; 0 or less is refused
  Vec2 pivot{0.5f, 0.5f};      ///< 0..1 from the bottom-left
  NineSliceBorder border;      ///< texture pixels
  bool smooth = true;
};

/// Sprites by name, and their textures on the attached Renderer. Without a Renderer (headless
/// logic tests) sprites are made all the same, with texture 0. Must be destroyed, or detached
/// with SetRenderer(nullptr), before its Renderer is.
class SpriteLibrary {
 public:
  SpriteLibrary() = default;
  explicit SpriteLibrary(Renderer* renderer) { SetRenderer(renderer); }
  ~SpriteLibrary();
  SpriteLibrary(const SpriteLibrary&) = delete;
  SpriteLibrary& operator=(const SpriteLibrary&) = delete;

  /// Frees the textures on the old Renderer and uploads every sprite to the new one (null: none).
  void SetRenderer(Renderer* renderer);
  Renderer* renderer() const { return renderer_; }

  /// A new sprite from the picture. Null (logged) for an empty picture, an empty or taken name,
  /// or a non-positive pixelsPerUnit.
  std::shared_ptr<const Sprite> Create(const std::string& name, Image image,
                                       const SpriteOptions& options = {});
  /// The same, but the texture's texels are left to UploadRows, so that a large picture is
  /// uploaded a band of rows at a time over several frames. Draws partly until its last band.
  std::shared_ptr<const Sprite> CreateInBands(const std::string& name, Image image,
                                              const SpriteOptions& options = {});
  /// A sprite of the given size whose picture the painter makes only when it is first needed
  /// (drawn, or its picture asked for), or a stretch at a time through Sprite::PaintStep.
  /// Null (logged) as Create, or for a non-positive size. A picture painted at another size
  /// is logged and draws nothing.
  std::shared_ptr<const Sprite> CreateLazy(const std::string& name, int width, int height,
                                           std::function<Painting()> painter, const SpriteOptions& options = {});
  /// Readies up to `bytes` more of the memory CreateInBands will take for a texture of that
  /// size (Renderer::PrepareTexture); true once ready, at once without a Renderer.
  bool PrepareTexture(int width, int height, std::size_t bytes);
  /// Uploads rows [firstRow, firstRow + rows) of a sprite made by CreateInBands; true without
  /// a Renderer. False (logged) for rows outside its picture or a failed upload.
  bool UploadRows(const Sprite& sprite, int firstRow, int rows);
  /// The sprite of that name, or null.
  std::shared_ptr<const Sprite> Find(const std::string& name) const;
  /// Frees the sprite's texture and forgets it; holders keep a sprite that draws nothing.
  void Remove(const std::string& name);
  size_t Count() const { return sprites_.size(); }

 private:
  std::shared_ptr<Sprite> Make(const std::string& name, int width, int height, const SpriteOptions& options);
  std::shared_ptr<Sprite> Make(const std::string& name, Image image, const SpriteOptions& options);
  void Upload(Sprite& sprite);
  void Release(Sprite& sprite);

  Renderer* renderer_ = nullptr;
  std::map<std::string, std::shared_ptr<Sprite>> sprites_;
};

}  // namespace hm
