#pragma once

#include <limits>

#include "platform/core/Math.h"

namespace hm {

/// Moves `current` toward `target` like a critically damped spring that takes about
/// `smoothTime` seconds, never faster than `maxSpeed` units per second and never past the
/// target (pass infinity for no speed limit). `velocity` is the caller's state between calls. A deltaTime of 0 or less changes
/// nothing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                 float maxSpeed, float deltaTime);
Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime,
                float maxSpeed, float deltaTime);

}  // namespace hm
