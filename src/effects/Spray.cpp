/*
 * Shows a burst of blood at a cut and parks it again. Start enters the spray in the shared list,
 * through which ColorBloodManager recolours sprays after a choice. PLay moves the spray, runs its
 * animation and starts SetUse, which times its return.
 */
#include "effects/Spray.h"

#include <cstdio>

#include "platform/core/StartValues.h"
#include "platform/core/World.h"
#include "platform/render/Animation.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Application.h"
#include "progression/Game.h"
#include "platform/core/Log.h"

namespace hm {

std::vector<Handle<Spray>> Spray::sprays;

namespace {
const bool registered = ResetToStartValues(Spray::sprays);
}  // namespace

void Spray::Start() {
  if (auto* a = GetComponent<Animation>()) animation = a->HandleOf<Animation>();
  sprays.push_back(HandleOf<Spray>());
  // A spray that starts after a choice was not in the list when the panel recoloured it, so it
  // reads the current colour itself.
  SetColor();
}

void Spray::Update() {
  // A debug key only: it shows every spray's animation where it stands.
  if (Application::debugKeys && world().input.GetKeyDown("H")) PlayAnimation();
}

void Spray::OnSceneLoaded(int) { sprays.clear(); }

void Spray::SetColor() {
  const int32_t colour = Game::colorBlood;
  if (colour < 0 || colour >= static_cast<int32_t>(color.size())) {
    Warn("Spray on \"%s\": blood colour %d has no colour, keeping the old one",
         object().name.c_str(), colour);
    return;
  }
  if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->color = color[static_cast<size_t>(colour)];
}

void Spray::PLay(Vec3 posSpray) {
  object().SetPosition(posSpray);
  PlayAnimation();
  StartRoutine(SetUse());
}

void Spray::PlayAnimation() {
  // Without an animation nothing plays, yet PLay still moves the spray and keeps it busy.
  if (Animation* a = animation.Get()) a->Play();
}

Routine Spray::SetUse() {
  use = true;
  co_await WaitSeconds(kPlayTime);
  object().SetPosition(kParkPosition);
  use = false;
}

}  // namespace hm
