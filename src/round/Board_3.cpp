/*
 * Runs an endless cycle: wait, collect the body parts, test one per frame until one qualifies, and
 * drop a stake above it. A cycle drops one stake at most and ends by starting the next.
 */
#include "round/Board_3.h"

#include <vector>

#include "platform/core/World.h"
#include "round/ScriptManager.h"
#include "round/StickPart.h"

namespace hm {

namespace {

bool Qualifies(const StickPart& part) {
  const float y = part.object().Position().y;
  if (y > Board_3::kHighestTarget || y < Board_3::kLowestTarget) return false;
  Object* root = part.object().Parent();
  ScriptManager* sm = root ? root->GetComponent<ScriptManager>() : nullptr;
  // A part without a parent or controller qualifies on its height alone.
  return !(sm && (sm->isGhost || sm->sliced));
}

}  // namespace

void Board_3::Start() {
  DressBackdrop(SpriteDrawMode::Simple);
  StartRoutine(SpawnPicks());
}

Routine Board_3::SpawnPicks() {
  co_await WaitSeconds(kDropPeriod);
  std::vector<StickPart*> found = world().FindObjectsOfType<StickPart>();
  if (found.size() < kMinParts) {
    StartRoutine(SpawnPicks());
    co_return;
  }
  // Parts die between frames of the walk, so hold them by handle.
  std::vector<Handle<StickPart>> parts;
  parts.reserve(found.size());
  for (StickPart* part : found) parts.push_back(part->HandleOf<StickPart>());
  for (const Handle<StickPart>& handle : parts) {
    // One test per frame also means that a part's position is read in the frame of the drop, not
    // when the list was made.
    co_await NextFrame();
    StickPart* part = handle.Get();
    if (!part || !Qualifies(*part)) continue;
    if (Object* stake = pickCave.Get()) {
      world().Instantiate(*stake, Vec3{part->object().Position().x, kDropY, kDropZ}, 0);
      ++droppedCount;
    }
    // The walk ends at the first qualifying part, even if the stake template is gone and nothing
    // was dropped.
    break;
  }
  StartRoutine(SpawnPicks());
}

}  // namespace hm
