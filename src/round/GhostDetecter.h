#pragma once
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "round/MngrGhosts.h"

namespace hm {

/// A trigger area high over the field where the floating pieces of cut
/// ghosts pass: each cut ghost is counted once, on the ghost panel.
class GhostDetecter final : public ComponentOf<GhostDetecter> {
 public:
  /// Every piece of a counted ghost gets this tag, so no further piece counts.
  static constexpr const char* kGhostTag = "GHOST";

  Handle<MngrGhosts> mg;  ///< the scene's ghost panel, looked up at start

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace hm
