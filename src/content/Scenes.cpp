#include "content/Scenes.h"

#include <cstdio>

#include "content/BoardTemplates.h"
#include "content/MenuReport.h"
#include "content/MenuScene.h"
#include "content/PlayHud.h"
#include "content/PlayReport.h"
#include "content/PlayScene.h"
#include "content/PowersReport.h"
#include "content/ShopScenes.h"
#include "content/SoundClips.h"
#include "content/Sprites.h"
#include "platform/core/World.h"
#include "progression/ProgressionReport.h"
#include "texts/Language.h"

namespace hm::content {

void PrintDemoAccount(World& world);

int FirstSceneIndex() { return kMenuSceneIndex; }

void RegisterScenes(World& world, Renderer* renderer) {
  // Made while the menu waits, so that the play scene loads without a stalled frame. The HUD's
  // texts first: one slice, done before even a quick press. Then the pictures, which play's
  // first frame may draw; the sounds last, since play is handed them unmade and a sound is
  // made when it first plays, if the warm-up has not come to it by then.
  WarmUpPlayHud(world);
  LoadSprites(world, renderer);
  WarmUpSoundClips(world);
  // Every label of every scene, and of every template copied into one later, is translated
  // when it starts, whoever built it.
  world.AddSceneBuiltHook(Language::CoverWorld);
  world.RegisterScene(kDemoSceneIndex, "Demo", BuildDemoScene);
  BuildPlayTemplates(world);
  BuildBoardTemplates(world);
  AddPlaySections();
  AddBoardSection();
  AddShopSection();
  AddPowerSections();
  AddProgressionSections();
  world.RegisterScene(kMenuSceneIndex, kMenuSceneName, BuildMenuScene);
  world.RegisterScene(kPlaySceneIndex, kPlaySceneName, BuildPlayScene);
  world.RegisterScene(kBladesSceneIndex, kBladesSceneName, BuildBladesScene);
  world.RegisterScene(kBoardsSceneIndex, kBoardsSceneName, BuildBoardsScene);
  AddMenuSections();
}

void PrintRunAccount(World& world) {
  std::printf("run: %lld frames, scene \"%s\", %zu objects, %lld physics steps, %zu routines waiting\n",
              static_cast<long long>(world.time.frameCount), world.ActiveSceneName().c_str(),
              world.AllObjects().size(), static_cast<long long>(world.time.physicsStepCount),
              world.LiveRoutineCount());
  PrintDemoAccount(world);
}

}  // namespace hm::content
