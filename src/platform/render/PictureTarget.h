#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace hm {

/// Anything showing a tinted picture that animation clips may drive (sprite renderers now,
/// canvas images later). Mixed into a component; clips find it with GetComponent.
class PictureTarget {
 public:
  virtual ~PictureTarget() = default;
  virtual Color PictureColor() const = 0;
  virtual void SetPictureColor(Color color) = 0;
  virtual void SetPictureSprite(std::shared_ptr<const Sprite> sprite) = 0;
};

}  // namespace hm
