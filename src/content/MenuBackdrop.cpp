#include "content/MenuBackdrop.h"

#include <array>
#include <string>

#include "content/PlayScene.h"
#include "content/StickmanTemplates.h"
#include "platform/core/World.h"
#include "round/SpawnerMenu.h"

namespace hm::content {

namespace {

/// Under the bottom edge of the menu's view (10 high at the origin), out to
/// the sides: aiming at the middle of the screen, the stickmen cross the view
/// beside and behind the buttons instead of hiding behind them.
constexpr std::array<float, 3> kSpawnerX{-6.0f, 6.0f, 4.0f};
constexpr float kSpawnerY = -6.6f;

}  // namespace

void AddMenuBackdrop(World& world) {
  Object* stickman = world.FindTemplate(kMenuStickmanName);
  if (!stickman) stickman = world.FindTemplate(StickmanTemplates::kOrdinaryName);
  for (size_t i = 0; i < kSpawnerX.size(); ++i) {
    Object* o = world.CreateObject("SpawnerMenu_" + std::to_string(i));
    o->SetPosition(Vec2{kSpawnerX[i], kSpawnerY});
    auto* spawner = o->AddComponent<SpawnerMenu>();
    if (stickman) spawner->stickman = stickman->GetHandle();
  }
}

}  // namespace hm::content
