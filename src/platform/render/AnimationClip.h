#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/AnimationCurve.h"
#include "platform/render/Sprite.h"

namespace hm {

class Object;

/// What a clip's curve drives on its target object.
enum class AnimatedProperty {
  PositionX, PositionY,  ///< local position, world units
  ScaleX, ScaleY,        ///< local scale
  RotationZ,             ///< local rotation, degrees counter-clockwise
  ColorR, ColorG, ColorB, ColorA,  ///< the colour of the object's PictureTarget (sprite renderer)
};

/// What a clip does at its end.
enum class WrapMode {
  Once,           ///< shows the last frame, then stops
  Loop,           ///< starts over
  PingPong,       ///< runs back and forth
  ClampForever,   ///< holds the last frame and keeps playing
};

/// One animated value on the clip's object, or on the descendant at `path` ("Arm/Hand").
struct CurveBinding {
  std::string path;
  AnimatedProperty property = AnimatedProperty::PositionX;
  AnimationCurve curve;
};

/// A picture shown from `time` until the next key.
struct SpriteKey {
  float time = 0;
  std::shared_ptr<const Sprite> sprite;
};

/// Stepped pictures on the PictureTarget at `path`.
struct SpriteBinding {
  std::string path;
  std::vector<SpriteKey> keys;  ///< in time order
};

/// A named animation: curves and picture keys over `length` seconds, relative to the object
/// that plays it.
class AnimationClip {
 public:
  std::string name;
  float length = 1;  ///< seconds; 0 or less counts as a clip that ends at once
  WrapMode wrapMode = WrapMode::Once;
  std::vector<CurveBinding> curves;
  std::vector<SpriteBinding> sprites;

  AnimationClip& AddCurve(AnimatedProperty property, AnimationCurve curve, std::string path = "");
  AnimationClip& AddSprites(std::vector<SpriteKey> keys, std::string path = "");

  /// Clip time for `elapsed` seconds of playing, after wrapping.
  float WrapTime(float elapsed) const;
  /// True when a Once clip has run out after `elapsed` seconds.
  bool IsOver(float elapsed) const;
  /// Applies every binding at clip time `time` to `root` and its descendants; missing targets
  /// are skipped.
  void Sample(Object& root, float time) const;
};

}  // namespace hm
