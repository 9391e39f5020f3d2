#pragma once
#include "platform/core/Component.h"

namespace hm {

/// The saw disk, a prop that cuts every body part bumping into it: blood,
/// a point, the stickman marked cut, and the part's collider off, so each
/// part touches it only once.
class Disk final : public ComponentOf<Disk> {
 public:
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace hm
