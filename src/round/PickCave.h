#pragma once
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace hm {

/// A cave stake: falls on the field at a random size, cuts every body part it touches (each
/// contact one point) and crumbles after a fixed time, whatever it hit.
class PickCave final : public ComponentOf<PickCave> {
 public:
  static constexpr float kMinScale = 0.58f;
  static constexpr float kMaxScale = 1.8f;
  static constexpr float kLifetime = 1.8f;  ///< scaled seconds

  void Start() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  Routine Crumble();
};

}  // namespace hm
