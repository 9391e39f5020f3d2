#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Renderer.h"

namespace hm {

/// A picture asset, shared by every renderer that shows it (`std::shared_ptr<const Sprite>`).
/// Made by a SpriteLibrary; keeps its CPU picture so it can be uploaded again and checked
/// without a GPU.
struct Sprite {
  std::string name;
  TextureId texture = 0;       ///< 0 when no Renderer is attached (headless) or the upload failed
  int width = 0;               ///< texture pixels
  int height = 0;              ///< texture pixels
  float pixelsPerUnit = 100;   ///< texture pixels per world unit at scale 1
  Vec2 pivot{0.5f, 0.5f};      ///< the point on the object, 0..1 from the bottom-left
  NineSliceBorder border;      ///< texture pixels kept unstretched in nine-slice mode
  bool smooth = true;          ///< filtered when scaled; off keeps pixel edges
  Image image;                 ///< the picture the texture was made from

  /// Size in world units at scale 1.
  Vec2 WorldSize() const;
};

}  // namespace hm
