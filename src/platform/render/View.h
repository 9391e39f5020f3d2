#pragma once

#include "platform/core/Math.h"

namespace hm {

/// What an orthographic camera sees, frozen for one frame: the world-to-pixel mapping that
/// every drawn component and every camera conversion shares. Views are never turned.
struct View {
  Vec3 cameraPosition;         ///< world units; the centre of the screen
  float orthographicSize = 5;  ///< half the visible height, world units
  int width = 1920;            ///< screen pixels
  int height = 1080;           ///< screen pixels

  /// Screen pixels per world unit; a size of 0 or less counts as a tiny positive one.
  float PixelsPerUnit() const;
  /// Screen pixels with the origin at the bottom-left, y up.
  Vec2 WorldToScreen(Vec2 world) const;
  Vec2 ScreenToWorld(Vec2 screen) const;
  /// The Renderer's pixels: origin top-left, y down.
  Vec2 WorldToPixels(Vec2 world) const;
};

}  // namespace hm
