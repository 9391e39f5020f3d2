#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/View.h"

namespace hm {

class World;

/// An orthographic camera looking along +z from its object's position (never turned). Screen
/// points are pixels with the origin at the bottom-left; viewport points run 0..1 from the
/// bottom-left. The z of a screen or viewport point is the depth in front of the camera, so
/// ScreenToWorldPoint({x, y, 10}) from a camera at z -10 lands on z 0.
class Camera final : public ComponentOf<Camera> {
 public:
  /// The tag Main() looks for.
  static constexpr const char* kMainCameraTag = "MainCamera";
  static constexpr Color kDefaultBackground{0.19f, 0.30f, 0.47f, 1.0f};

  float orthographicSize = 5;  ///< half the visible height, world units
  Color backgroundColor = kDefaultBackground;  ///< what the frame is cleared to

  /// A "Main Camera" object tagged kMainCameraTag at `position` with its camera. At the
  /// default z of -10, ScreenToWorldPoint({x, y, 10}) lands on the plane z 0.
  static Camera* CreateMain(World& world, Vec3 position = {0, 0, -10}, float orthographicSize = 5,
                            Color background = kDefaultBackground);

  /// The first live camera tagged kMainCameraTag in the current world, else its first camera;
  /// null when there is none.
  static Camera* Main();
  static Camera* Main(const World& world);

  /// The screen size, from the world's RenderSystem.
  int pixelWidth() const;
  int pixelHeight() const;
  /// Width / height.
  float aspect() const;
  /// This frame's mapping, for drawing and for the conversions.
  View MakeView() const;

  /// Conversions between world, screen and viewport points; z carries the depth.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
};

}  // namespace hm
