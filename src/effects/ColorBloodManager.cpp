/*
 * Carries a choice of blood colour from the panel into the game. The colour goes into
 * Game::colorBlood and the store first; decals and sprays then read it from there. The panel hides
 * only when the Close routine ends, after a short stretch of slowed time, while Cancel hides it at
 * once.
 */
#include "effects/ColorBloodManager.h"

#include <cstdio>

#include "effects/Blood2.h"
#include "effects/PoolBlood.h"
#include "effects/Spray.h"
#include "platform/core/World.h"
#include "platform/ui/UiImage.h"
#include "progression/PlayTime.h"
#include "progression/Game.h"

#include "progression/Saves.h"
#include "platform/core/Log.h"

namespace hm {

void ColorBloodManager::Start() { ShowMark(Game::colorBlood); }

void ColorBloodManager::ShowMark(int32_t colour) {
  for (int option = 1; option <= 2; ++option) {
    Object* o = object().GetChild(option);
    Object* mark = o ? o->GetChild(1) : nullptr;
    // Option 1 stands for colour 0, so colour 1 lights the mark of option 2 and clears that of
    // option 1.
    if (mark) mark->SetActive(option == colour + 1);
  }
}

void ColorBloodManager::SetColorBlood(int32_t id) {
  if (id != 0 && id != 1) {
    Warn("ColorBloodManager: blood colour %d is neither 0 nor 1", id);
    return;
  }
  Game::colorBlood = id;
  // Must come before FillPool, which loads the colour from the store again and would otherwise
  // bring back the old one.
  Saves::SaveColorBlood();
  StartRoutine(Close());
  ShowMark(id);
  if (UiImage* icon = iconDrop.Get()) icon->color = IconColor(id);
  Blood2::ClearBloods();
  PoolBlood::FillPool();
  for (auto& spray : Spray::sprays)
    if (Spray* s = spray.Get(); s && !s->IsDestroyed()) s->SetColor();
}

void ColorBloodManager::Cancel() {
  world().SetTimeSettings(PlayTime::kScale, PlayTime::kFixedStep);
  object().SetActive(false);
}

Routine ColorBloodManager::Close() {
  world().SetTimeSettings(kCloseTimeScale, kCloseFixedStep);
  co_await WaitSeconds(kCloseTime);
  world().SetTimeSettings(PlayTime::kScale, PlayTime::kFixedStep);
  object().SetActive(false);
}

}  // namespace hm
