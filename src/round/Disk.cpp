/*
 * Turns a contact with a body part into a cut; objects without StickPart are ignored. Slice and
 * Damage run before sliced is set, so they still find the flag unchanged by this contact.
 */
#include "round/Disk.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "round/ScriptManager.h"
#include "round/StickPart.h"
#include "round/TouchDetect.h"

namespace hm {

void Disk::OnCollisionEnter(const Collision& collision) {
  Object* part = collision.object;
  auto* sp = part ? part->GetComponent<StickPart>() : nullptr;
  if (!sp) return;
  sp->Slice();
  if (auto* td = part->GetComponent<TouchDetect>()) td->Damage();
  if (Object* root = part->Parent())
    if (auto* sm = root->GetComponent<ScriptManager>()) sm->sliced = true;
  if (Collider* own = collision.collider) own->SetEnabled(false);
}

}  // namespace hm
