#include "effects/TouchCamera.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace hm {

void TouchCamera::Start() {
  if (const Camera* camera = GetComponent<Camera>())
    screen = {static_cast<float>(camera->pixelWidth()), static_cast<float>(camera->pixelHeight())};
}

void TouchCamera::Update() {
  Camera* camera = GetComponent<Camera>();
  const Input& in = world().input;
  const int touches = in.TouchCount();
  if (touches == 0 || !camera) {
    oldTouchPositions = {};
    return;
  }
  if (touches == 1) {
    if (!oldTouchPositions[0] || oldTouchPositions[1]) {
      // A drag begins, or a pinch has just lost a finger: nothing moves this frame.
      oldTouchPositions = {in.GetTouch(0).position, std::nullopt};
      return;
    }
    Drag(*camera, in.GetTouch(0).position);
    return;
  }
  // A camera that had no screen size at its start (none drawn yet) takes it now.
  if (screen.y <= 0) Start();
  if (screen.y <= 0) return;
  const Vec2 first = in.GetTouch(0).position, second = in.GetTouch(1).position;
  if (!oldTouchPositions[1]) {
    oldTouchPositions = {first, second};
    oldTouchVector = first - second;
    oldTouchDistance = oldTouchVector.Length();
    return;
  }
  Pinch(*camera, first, second);
}

void TouchCamera::Drag(Camera& camera, Vec2 touch) {
  newTouchPosition = touch;
  const Vec2 pan = (*oldTouchPositions[0] - newTouchPosition) * camera.orthographicSize /
                   static_cast<float>(camera.pixelHeight()) * 2.0f;
  object().SetPosition(object().Position() + ToWorldAxes(pan));
  oldTouchPositions[0] = newTouchPosition;
}

void TouchCamera::Pinch(Camera& camera, Vec2 new0, Vec2 new1) {
  const Vec2 newVector = new0 - new1;
  const float newDistance = newVector.Length();
  // The old midpoint to the centre of the view...
  const Vec2 oldSum = *oldTouchPositions[0] + *oldTouchPositions[1];
  object().SetPosition(object().Position() + ToWorldAxes((oldSum - screen) * camera.orthographicSize / screen.y));
  // ...zoom by how far the fingers moved apart; fingers on one point give no factor, so the size
  // keeps still for that frame rather than jumping to nothing or infinity...
  if (newDistance > 0 && oldTouchDistance > 0) camera.orthographicSize *= oldTouchDistance / newDistance;
  // ...and the new midpoint back under the fingers.
  object().SetPosition(object().Position() - ToWorldAxes((new0 + new1 - screen) * camera.orthographicSize / screen.y));
  oldTouchPositions = {new0, new1};
  oldTouchVector = newVector;
  oldTouchDistance = newDistance;
}

Vec3 TouchCamera::ToWorldAxes(Vec2 local) const { return Vec3{local.Rotated(object().Rotation()), 0}; }

}  // namespace hm
