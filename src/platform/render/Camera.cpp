/*
 * Picks the camera a world is seen through and converts points between world, screen and viewport
 * space. Screen conversions go through a View built afresh on each call from the object's
 * position, orthographicSize and the RenderSystem's screen, so they follow changes at once.
 * Viewport conversions to and from the world go by way of screen space.
 */
#include "platform/render/Camera.h"

#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace hm {

Camera* Camera::CreateMain(World& world, Vec3 position, float orthographicSize, Color background) {
  Object* o = world.CreateObject("Main Camera");
  // The tag makes Main prefer this camera over untagged ones.
  o->tag = kMainCameraTag;
  o->SetPosition(position);
  auto* camera = o->AddComponent<Camera>();
  camera->orthographicSize = orthographicSize;
  camera->backgroundColor = background;
  return camera;
}

Camera* Camera::Main() {
  World* world = World::CurrentOrNull();
  return world ? Main(*world) : nullptr;
}

Camera* Camera::Main(const World& world) {
  Camera* first = nullptr;
  for (Camera* c : world.FindObjectsOfType<Camera>()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (c->object().tag == kMainCameraTag) return c;
    // An untagged camera is only remembered, since a tagged one may still come later in the list.
    if (!first) first = c;
  }
  return first;
}

int Camera::pixelWidth() const { return RenderSystem::Of(world()).screen.width; }
int Camera::pixelHeight() const { return RenderSystem::Of(world()).screen.height; }

float Camera::aspect() const {
  const Screen& s = RenderSystem::Of(world()).screen;
  // The cast avoids integer division: 1920 by 1080 gives about 1.78, not 1.
  return s.height > 0 ? static_cast<float>(s.width) / s.height : 1.0f;
}

View Camera::MakeView() const {
  const Screen& s = RenderSystem::Of(world()).screen;
  return View{object().Position(), orthographicSize, s.width, s.height};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const View v = MakeView();
  // Depth is measured from the camera: world z 0 seen from z -10 gives 10, and ScreenToWorldPoint
  // adds the -10 back.
  return Vec3(v.WorldToScreen(world.xy()), world.z - v.cameraPosition.z);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const View v = MakeView();
  return Vec3(v.ScreenToWorld(screen.xy()), v.cameraPosition.z + screen.z);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  return ScreenToViewportPoint(WorldToScreenPoint(world));
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  return ScreenToWorldPoint(ViewportToScreenPoint(viewport));
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
  // A screen size of zero counts as one pixel here, which avoids dividing by zero.
  const float w = static_cast<float>(std::max(pixelWidth(), 1));
  const float h = static_cast<float>(std::max(pixelHeight(), 1));
  return {screen.x / w, screen.y / h, screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
  return {viewport.x * pixelWidth(), viewport.y * pixelHeight(), viewport.z};
}

}  // namespace hm
