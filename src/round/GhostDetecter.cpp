/*
 * Counts a cut ghost through the first piece to enter once it is cut, using the ScriptManager on
 * the root and the panel looked up at start.
 */
#include "round/GhostDetecter.h"

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "round/MngrGhosts.h"
#include "round/ScriptManager.h"

namespace hm {

void GhostDetecter::Start() {
  if (auto* panel = world().FindObjectOfType<MngrGhosts>()) mg = panel->HandleOf<MngrGhosts>();
}

void GhostDetecter::OnTriggerEnter(Collider& other) {
  Object& entering = other.object();
  Object* root = entering.Parent();
  if (!root) return;
  auto* sm = root->GetComponent<ScriptManager>();
  if (!sm || !sm->sliced || !sm->isGhost || entering.tag == kGhostTag) return;
  // Tagging the siblings before counting makes their later entries fail the test above.
  for (int i = 0; i < root->ChildCount(); ++i) root->GetChild(i)->tag = kGhostTag;
  if (MngrGhosts* panel = mg.Get()) panel->AddGhost();
}

}  // namespace hm
