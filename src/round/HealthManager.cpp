/*
 * Charges a life for an uncut stickman that drops into the trigger and ends the game when none are
 * left. Start has to come first, as it refills health and finds the listener. OnTriggerEnter
 * passes over further parts of the last stickman, sorts out cut ones and hands the rest to
 * LoseLife, which lowers health before it tells the listener. GameOver then closes the zone, stops
 * the spawners and runs the listener's routine on this component.
 */
#include "round/HealthManager.h"

#include "platform/core/Math.h"
#include "platform/core/StartValues.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/RigidBody.h"
#include "progression/MissionCounters.h"
#include "round/FirstRound.h"
#include "round/ScriptManager.h"
#include "round/Tags.h"

namespace hm {

int32_t HealthManager::health = HealthManager::kLives;

namespace {

const bool registered = ResetToStartValues(HealthManager::health);

void SwitchOffCollider(Object& part) {
  if (auto* box = part.GetComponent<BoxCollider>()) box->SetEnabled(false);
  else if (auto* circle = part.GetComponent<CircleCollider>()) circle->SetEnabled(false);
}

}  // namespace

void HealthManager::Start() {
  health = kLives;
  ui = RoundListener::Keep(world());
}

void HealthManager::OnTriggerEnter(Collider& other) {
  Object& entering = other.object();
  Object* root = entering.Parent();
  if (!root) return;
  if (stck.Get() == root) return;
  stck = root->GetHandle();
  if (entering.tag == kMeatTag) {
    auto* controller = root->GetComponent<ScriptManager>();
    // With child 2 used, children 0 and 1 already have their colliders off when the loop returns;
    // with sliced set it returns at child 0.
    for (int i = 0; i < root->ChildCount(); ++i) {
      Object* child = root->GetChild(i);
      if (child->tag == kUsedTag || (controller && controller->sliced)) {
        // A cut stickman costs nothing; its piece just stops where it met the zone.
        if (auto* rb = entering.GetComponent<RigidBody>()) rb->SetSimulated(false);
        return;
      }
      SwitchOffCollider(*child);
    }
    // The lesson's stickmen drop out like any other, for nothing.
    if (!FirstRound::running) LoseLife(*root);
  }
  if (health == 0) GameOver();
}

void HealthManager::LoseLife(Object& root) {
  --health;
  if (RoundListener* listener = ui.Get()) {
    // Where it fell: child 2 stands for the stickman's position.
    Object* body = root.GetChild(2);
    listener->LifeLost(body ? body->Position() : root.Position());
  }
  MissionCounters::Raise(MissionCounters::Gate::SaveLive, MissionCounters::countSaveLive);
  auto* controller = root.GetComponent<ScriptManager>();
  if (controller && controller->isGhost)
    MissionCounters::Raise(MissionCounters::Gate::SaveLifeGhost, MissionCounters::countSaveLifeGhost);
}

void HealthManager::GameOver() {
  // health stays at 0 from here on, so a later entry would pass the test in OnTriggerEnter again;
  // with the box off none comes.
  if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
  for (auto& s : spawners)
    if (Spawner* spawner = s.Get()) spawner->Disable();
  if (RoundListener* listener = ui.Get()) StartRoutine(listener->GameOver());
}

}  // namespace hm
