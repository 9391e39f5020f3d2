#include "content/MenuBackdrop.h"

#include <array>
#include <string>

#include "content/PlayScene.h"
#include "content/Sprites.h"
#include "content/StickmanTemplates.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "round/SpawnerMenu.h"

namespace hm::content {

namespace {

/// Under the bottom edge of the menu's view (10 high at the origin), out to
/// the sides: aiming at the middle of the screen, the stickmen cross the view
/// beside and behind the buttons instead of hiding behind them.
constexpr std::array<float, 3> kSpawnerX{-6.0f, 6.0f, 4.0f};
constexpr float kSpawnerY = -6.6f;
/// The clear colour, seen only where nothing is drawn.
constexpr Color kBackground{0.1f, 0.07f, 0.05f, 1};
/// The board's tint: dark enough that titles and panels read over it.
constexpr Color kDimmed{0.55f, 0.5f, 0.48f, 1};
constexpr int kBoardOrder = -100;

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

void AddDimmedBoard(World& world) {
  Camera::CreateMain(world, Vec3{0, 0, -10}, 5, kBackground);
  Object* board = world.CreateObject("Board");
  board->SetPosition(Vec3{0, 0, 10});
  auto* sprite = board->AddComponent<SpriteRenderer>();
  sprite->sprite = GetSprite(world, "board");
  sprite->color = kDimmed;
  sprite->sortingOrder = kBoardOrder;
  // Wider and taller than the view: nothing of the clear colour shows through, and no bare
  // strips beside it on a wide phone.
  sprite->backdrop = true;
}

}  // namespace hm::content
