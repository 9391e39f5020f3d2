#include "content/MenuBackdrop.h"

#include <array>
#include <string>

#include "content/StickmanTemplates.h"
#include "platform/core/World.h"
#include "play/SpawnerMenu.h"

namespace hm::content {

namespace {

/// Under the bottom edge of the menu's view (10 high at the origin), spread
/// so that the stickmen rise on either side of the buttons and in the middle.
constexpr std::array<float, 3> kSpawnerX{-4.5f, 0.0f, 4.5f};
constexpr float kSpawnerY = -6.6f;

}  // namespace

void AddMenuBackdrop(World& world) {
  Object* stickman = world.FindTemplate(StickmanTemplates::kOrdinaryName);
  for (size_t i = 0; i < kSpawnerX.size(); ++i) {
    Object* o = world.CreateObject("SpawnerMenu_" + std::to_string(i));
    o->SetPosition(Vec2{kSpawnerX[i], kSpawnerY});
    auto* spawner = o->AddComponent<SpawnerMenu>();
    if (stickman) spawner->stickman = stickman->GetHandle();
  }
}

}  // namespace hm::content
