#include "platform/render/Sprite.h"
#include "platform/core/Log.h"

#include <algorithm>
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
  if (!lazy->painted) {
    if (!lazy->started) {
      lazy->painting = lazy->painter();
      lazy->started = true;
    }
    if (!lazy->painting.Step()) return false;
    lazy->painted = true;
    if (!TakePicture(lazy->painting)) {
      lazy.reset();
      return true;
    }
    // A picture of one band goes up with its last stroke; a larger one a band a slice after it.
    if (height > RowsPerUpload()) return false;
  }
  if (!UploadRows(*lazy, RowsPerUpload())) return false;
  lazy.reset();
  return true;
}

int Sprite::RowsPerUpload() const { return std::max(1, kUploadBytes / std::max(1, width * 4)); }

bool Sprite::TakePicture(Painting& painting) const {
  image = painting.Finish();
  if (image.Width() == width && image.Height() == height) return true;
  // Drawing a picture of another size would misplace its borders and aspect: none is drawn.
  Warn("render: sprite \"%s\" was painted %dx%d, not its %dx%d", name.c_str(), image.Width(), image.Height(),
       width, height);
  image = Image();
  return false;
}

bool Sprite::UploadRows(Lazy& state, int rows) const {
  Renderer* renderer = state.uploadTo;
  if (!renderer || !renderer->IsCreated()) return true;
  // A texture dropped halfway (the renderer detached, another attached) is begun again.
  if (texture == 0) {
    state.uploadedRows = 0;
    texture = renderer->CreateBlankTexture(width, height, smooth);
    if (texture == 0) {
      Warn("render: sprite \"%s\" could not be uploaded", name.c_str());
      return true;
    }
  }
  rows = std::min(rows, height - state.uploadedRows);
  if (!renderer->UpdateTextureRows(texture, image, state.uploadedRows, rows)) {
    Warn("render: sprite \"%s\" could not be uploaded", name.c_str());
    renderer->DestroyTexture(texture);
    texture = 0;
    return true;
  }
  state.uploadedRows += rows;
  return state.uploadedRows == height;
}

void Sprite::FinishPainting() const {
  // Taken first: whatever happens below, the painter never runs twice.
  std::unique_ptr<Lazy> left = std::move(lazy);
  if (!left->painted) {
    Painting painting = left->started ? std::move(left->painting) : left->painter();
    if (!TakePicture(painting)) return;
  }
  UploadRows(*left, height);
}

}  // namespace hm
