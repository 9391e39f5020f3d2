#pragma once
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hm {

/// The in-game HUD. Only what the lives and the stickmen reach is here so far.
class UI final : public ComponentOf<UI> {
 public:
  /// The wave warning text; activating its object starts its own animation.
  static Handle<Object> txtWarningWave;

  /// Dims the heart whose index equals HealthManager::health.
  void HealtChange() {}
  /// The end-of-game tally, run as a routine of the lose zone.
  Routine GameOver() { co_return; }
};

}  // namespace hm
