#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Painting.h"
#include "platform/gfx/Renderer.h"

namespace hm {

/// A picture asset, shared by every renderer that shows it (`std::shared_ptr<const Sprite>`).
/// Made by a SpriteLibrary; keeps its CPU picture so it can be uploaded again and checked
/// without a GPU. A lazily made sprite knows its size from the start but paints its picture
/// only when it is first drawn or its picture is asked for, or a stretch at a time through
/// PaintStep before that.
struct Sprite {
  std::string name;
  /// 0 when no Renderer is attached (headless), the upload failed, or the picture is still to
  /// be painted: drawing code reads it through Texture().
  mutable TextureId texture = 0;
  int width = 0;               ///< texture pixels, known before the picture is painted
  int height = 0;              ///< texture pixels
  float pixelsPerUnit = 100;   ///< texture pixels per world unit at scale 1
  Vec2 pivot{0.5f, 0.5f};      ///< the point on the object, 0..1 from the bottom-left
  NineSliceBorder border;      ///< texture pixels kept unstretched in nine-slice mode
  bool smooth = true;          ///< filtered when scaled; off keeps pixel edges
  /// The picture the texture was made from; empty until painted: read it through Picture().
  mutable Image image;

  /// The texture to draw with, painting and uploading the picture first if it is still to be.
  TextureId Texture() const;
  /// The picture, painted first if it is still to be.
  const Image& Picture() const;
  /// False while a lazily made picture waits for (the rest of) its painting or its upload.
  bool Painted() const { return !lazy; }
  /// Paints the next stretch of a picture still to be painted, then uploads it a band of rows
  /// at a time; true once painted and uploaded (at once for a sprite that was done already).
  bool PaintStep() const;

  /// Size in world units at scale 1; never paints.
  Vec2 WorldSize() const;

  /// What a lazily made sprite still has to do: set by its SpriteLibrary, gone once painted.
  struct Lazy {
    std::function<Painting()> painter;
    Painting painting;       ///< started by the first PaintStep
    bool started = false;
    /// The picture is done and in `image`; its rows go up from uploadedRows on.
    bool painted = false;
    int uploadedRows = 0;
    Renderer* uploadTo = nullptr;  ///< the library's renderer, null once detached
  };
  mutable std::unique_ptr<Lazy> lazy;

 private:
  /// Bytes of texels uploaded in one PaintStep at most: a large picture goes up over several.
  static constexpr int kUploadBytes = 256 << 10;
  int RowsPerUpload() const;
  /// Finishes the painting into `image`; false (logged, `image` empty) for a picture of
  /// another size than the sprite's.
  bool TakePicture(Painting& painting) const;
  /// Uploads up to `rows` more rows to the state's renderer, making the texture first where
  /// there is none; true once there is nothing left to upload (or nowhere to).
  bool UploadRows(Lazy& state, int rows) const;
  void FinishPainting() const;
};

}  // namespace hm
