#include "platform/render/Sprite.h"
#include "platform/core/Log.h"

#include <cstdio>

namespace hm {

Vec2 Sprite::WorldSize() const {
  const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  return {width / ppu, height / ppu};
}

TextureId Sprite::Texture() const {
  if (lazy) FinishPainting();
  return texture;
}

const Image& Sprite::Picture() const {
  if (lazy) FinishPainting();
  return image;
}

bool Sprite::PaintStep() const {
  if (!lazy) return true;
  if (!lazy->started) {
    lazy->painting = lazy->painter();
    lazy->started = true;
  }
  if (!lazy->painting.Step()) return false;
  FinishPainting();
  return true;
}

void Sprite::FinishPainting() const {
  // Taken first: whatever happens below, the painter never runs twice.
  std::unique_ptr<Lazy> left = std::move(lazy);
  Painting painting = left->started ? std::move(left->painting) : left->painter();
  image = painting.Finish();
  if (image.Width() != width || image.Height() != height) {
    // Drawing a picture of another size would misplace its borders and aspect: none is drawn.
    Warn("render: sprite \"%s\" was painted %dx%d, not its %dx%d", name.c_str(), image.Width(),
         image.Height(), width, height);
    image = Image();
    return;
  }
  Renderer* renderer = left->uploadTo;
  if (!renderer || !renderer->IsCreated()) return;
  texture = renderer->CreateTexture(image, smooth);
  if (texture == 0) Warn("render: sprite \"%s\" could not be uploaded", name.c_str());
}

}  // namespace hm
