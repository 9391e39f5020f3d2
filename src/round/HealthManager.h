#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "round/RoundListener.h"
#include "round/Spawner.h"

namespace hm {

/// The lose zone: a box trigger below the view. The first part of an uncut
/// stickman to enter costs a life; at zero lives the listed spawners stop and
/// the listener's (the HUD's) game-over routine runs.
class HealthManager final : public ComponentOf<HealthManager> {
 public:
  static constexpr int32_t kLives = 3;

  /// Lives left in the current game; 3 when the lose zone starts.
  static int32_t health;
  /// Root of the stickman whose part entered last; none at first.
  Handle<Object> stck;
  /// Switched off at zero lives, in this order.
  std::vector<Handle<Spawner>> spawners;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void LoseLife(Object& root);
  void GameOver();

  /// The round's listener (the HUD), looked up when the zone first becomes active.
  Handle<RoundListener> ui;
};

}  // namespace hm
