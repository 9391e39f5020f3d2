#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hm {

/// A backdrop spawner of the main menu: it keeps launching stickmen behind
/// the menu. The menu's spawners start 2 s apart, so they never all launch
/// together, and each then keeps its own rhythm.
class SpawnerMenu final : public ComponentOf<SpawnerMenu> {
 public:
  static constexpr int32_t kStagger = 2;   ///< s between the first launches of two spawners
  static constexpr int kMinWait = 5, kMaxWait = 11;  ///< whole s between launches, both included

  Handle<Object> stickman;  ///< what is launched behind the menu
  int32_t degress = 0;      ///< rotation of the latest launch, a multiple of 20

  /// Stagger counter shared by the menu's spawners; each adds kStagger before its first launch.
  static int32_t delay;
  /// Stickmen launched behind the menu in this run, for the state account.
  static int32_t launches;

  void OnSceneLoaded(int sceneIndex) override;
  void Start() override;

 private:
  Routine Begin();
  Routine Spawn();
};

}  // namespace hm
