#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hm {

/// The menu's mission grid: its object's children are the mission cards on offer, at most
/// three, taken in order from a queue of templates that lasts for the process.
class MngrMissions final : public ComponentOf<MngrMissions> {
 public:
  /// Cards the grid shows at most.
  static constexpr int kGridSize = 3;

  /// The full mission list, in the order the missions are offered (set in the scene).
  std::vector<Handle<Object>> missions;

  /// The queue: templates not yet shown in this process, front first.
  static std::vector<Handle<Object>> _missions;
  /// The live grid manager.
  static Handle<MngrMissions> instance;

  /// Sets the queue up once per process: every mission of the list the career has not
  /// completed, in list order.
  void Awake() override;
  /// Tops the grid up to three cards, one per frame.
  void OnEnable() override;

  /// True once the queue has been set up in this process.
  static bool QueueSetUp() { return oneStart; }

 private:
  void SetUpQueue();
  Routine TopUp();

  static bool oneStart;
  friend struct MngrMissionsStatics;
};

}  // namespace hm
