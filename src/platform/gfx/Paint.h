#pragma once

#include "platform/core/Math.h"

namespace hm {

/// What fills a shape drawn on an Image: one colour, or a gradient in image pixels.
/// A plain Color converts to a solid paint, so shape calls accept either.
struct Paint {
  enum class Kind { Solid, Linear, Radial };

  Kind kind = Kind::Solid;
  /// Solid colour; for gradients the colour at the start point or at the centre.
  Color from = Color::White();
  /// Gradient colour at the end point or at the radius; unused for solid paints.
  Color to = Color::White();
  /// Linear: start point. Radial: centre. Image pixels.
  float x0 = 0.0f, y0 = 0.0f;
  /// Linear: end point. Image pixels.
  float x1 = 0.0f, y1 = 0.0f;
  /// Radial: distance from the centre where `to` is reached, pixels.
  float radius = 0.0f;

  Paint() = default;
  Paint(Color solid) : from(solid), to(solid) {}

  /// Colour ramp from (x0, y0) to (x1, y1); clamped beyond both ends.
  static Paint Linear(float x0, float y0, Color from, float x1, float y1, Color to);
  /// Colour ramp from the centre outwards; `to` beyond the radius.
  static Paint Radial(float cx, float cy, float radius, Color inner, Color outer);

  /// The straight-alpha colour at an image point; gradients blend premultiplied so that
  /// fading to transparent does not darken.
  Color At(float x, float y) const;
};

}  // namespace hm
