/*
 * Keeps one shared Sprite per name and pairs it with a texture on the attached Renderer. Creation
 * goes through the size-taking Make, which checks and registers the sprite before a picture, a
 * blank texture or a painter is added. Upload and Release are the two halves of attachment:
 * SetRenderer runs both over the whole map, while Remove releases one sprite. A lazy sprite is
 * only given the Renderer's pointer here and makes its own texture once painted.
 */
#include "platform/render/SpriteLibrary.h"
#include "platform/core/Log.h"

#include <cstdio>

namespace hm {

SpriteLibrary::~SpriteLibrary() { SetRenderer(nullptr); }

void SpriteLibrary::SetRenderer(Renderer* renderer) {
  // Release frees textures through renderer_, so this loop must finish before the pointer changes;
  // later, the old ids would go to the wrong Renderer.
  for (auto& [name, sprite] : sprites_) Release(*sprite);
  renderer_ = renderer;
  for (auto& [name, sprite] : sprites_) Upload(*sprite);
}

std::shared_ptr<const Sprite> SpriteLibrary::Create(const std::string& name, Image image,
                                                    const SpriteOptions& options) {
  auto sprite = Make(name, std::move(image), options);
  if (sprite) Upload(*sprite);
  return sprite;
}

std::shared_ptr<const Sprite> SpriteLibrary::CreateInBands(const std::string& name, Image image,
                                                           const SpriteOptions& options) {
  auto sprite = Make(name, std::move(image), options);
  // With no created Renderer the texture stays 0 but the picture is kept, so a later SetRenderer
  // uploads it whole.
  if (sprite && renderer_ && renderer_->IsCreated()) {
    sprite->texture = renderer_->CreateBlankTexture(sprite->width, sprite->height, sprite->smooth);
    if (sprite->texture == 0)
      Warn("render: sprite \"%s\" could not be uploaded", sprite->name.c_str());
  }
  return sprite;
}

bool SpriteLibrary::PrepareTexture(int width, int height, std::size_t bytes) {
  return !renderer_ || !renderer_->IsCreated() || renderer_->PrepareTexture(width, height, bytes);
}

bool SpriteLibrary::UploadRows(const Sprite& sprite, int firstRow, int rows) {
  if (!renderer_ || !renderer_->IsCreated()) return true;
  return sprite.texture != 0 && renderer_->UpdateTextureRows(sprite.texture, sprite.image, firstRow, rows);
}

std::shared_ptr<const Sprite> SpriteLibrary::CreateLazy(const std::string& name, int width, int height,
                                                        std::function<Painting()> painter,
                                                        const SpriteOptions& options) {
  // Without a painter there is no picture to come.
  auto sprite = Make(name, painter ? width : 0, height, options);
  if (!sprite) return nullptr;
  // Set before Upload, which would otherwise make a texture at once from the still empty image.
  sprite->lazy = std::make_unique<Sprite::Lazy>();
  sprite->lazy->painter = std::move(painter);
  Upload(*sprite);
  return sprite;
}

std::shared_ptr<Sprite> SpriteLibrary::Make(const std::string& name, int width, int height,
                                            const SpriteOptions& options) {
  if (name.empty() || sprites_.count(name)) {
    Warn("render: sprite name \"%s\" is empty or taken", name.c_str());
    return nullptr;
  }
  // The negated comparison also refuses a pixelsPerUnit that is NaN.
  if (width <= 0 || height <= 0 || !(options.pixelsPerUnit > 0)) {
    Warn("render: sprite \"%s\" has no picture or no pixels per unit",
         name.c_str());
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->width = width;
  sprite->height = height;
  sprite->pixelsPerUnit = options.pixelsPerUnit;
  sprite->pivot = options.pivot;
  sprite->border = options.border;
  sprite->smooth = options.smooth;
  sprites_[name] = sprite;
  return sprite;
}

std::shared_ptr<Sprite> SpriteLibrary::Make(const std::string& name, Image image, const SpriteOptions& options) {
  auto sprite = Make(name, image.Width(), image.Height(), options);
  if (sprite) sprite->image = std::move(image);
  return sprite;
}

std::shared_ptr<const Sprite> SpriteLibrary::Find(const std::string& name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second;
}

void SpriteLibrary::Remove(const std::string& name) {
  auto it = sprites_.find(name);
  if (it == sprites_.end()) return;
  // Holders may outlive the map entry, and later SetRenderer calls no longer reach their sprite,
  // so its texture and a lazy one's uploadTo are cleared now.
  Release(*it->second);
  sprites_.erase(it);
}

void SpriteLibrary::Upload(Sprite& sprite) {
  const bool attached = renderer_ && renderer_->IsCreated();
  // A picture still to be painted is uploaded when it is.
  if (sprite.lazy) sprite.lazy->uploadTo = attached ? renderer_ : nullptr;
  if (!attached || sprite.lazy) return;
  sprite.texture = renderer_->CreateTexture(sprite.image, sprite.smooth);
  if (sprite.texture == 0)
    Warn("render: sprite \"%s\" could not be uploaded", sprite.name.c_str());
}

void SpriteLibrary::Release(Sprite& sprite) {
  if (sprite.lazy) sprite.lazy->uploadTo = nullptr;
  if (renderer_ && renderer_->IsCreated() && sprite.texture != 0)
    renderer_->DestroyTexture(sprite.texture);
  // A lazy sprite caught between two bands finds 0 here and starts again from row 0 on the next
  // Renderer.
  sprite.texture = 0;
}

}  // namespace hm
