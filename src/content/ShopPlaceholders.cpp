/*
 * Registers a minimal scene, just a title and a button back to the menu, under each shop name that
 * has no scene yet. The check happens once, at the call, so the real shops have to be registered
 * before it to take precedence.
 */
#include "content/ShopPlaceholders.h"

#include <string>

#include "content/Sprites.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/WidgetDef.h"
#include "progression/SceneNames.h"
#include "screens/Menu.h"

namespace hm::content {

namespace {

void BuildPlaceholder(World& world, const std::string& title) {
  Camera::CreateMain(world, Vec3{0, 0, -10}, 5, Color{0.08f, 0.08f, 0.1f, 1});
  Object* root = world.CreateObject("Shop");
  root->AddComponent<Canvas>();
  CreateLabel(world, root, "Title", title, {.position = {0, 200}, .size = {1200, 200}}, {.size = 120, .wrap = true});
  Object* back = CreateWidget(world, root, "OpenMenu", {.position = {0, -150}, .size = {300, 140}});
  auto* face = back->AddComponent<UiImage>();
  face->sprite = GetSprite(world, "button");
  face->type = ImageType::Sliced;
  // The flag is set before the load so that it already holds when the menu scene is built. The
  // listener keeps a reference to the world, which must therefore outlive the button.
  back->AddComponent<Button>()->AddListener([&world] {
    Menu::showMode_1 = true;
    world.LoadScene(kMenuSceneIndex);
  });
}

}  // namespace

void RegisterShopPlaceholders(World& world) {
  if (world.SceneIndexOf(kBladesSceneName) < 0)
    world.RegisterScene(kBladesSceneIndex, kBladesSceneName, [](World& w) { BuildPlaceholder(w, "Blades"); });
  if (world.SceneIndexOf(kBoardsSceneName) < 0)
    world.RegisterScene(kBoardsSceneIndex, kBoardsSceneName, [](World& w) { BuildPlaceholder(w, "Meat Boards"); });
}

}  // namespace hm::content
