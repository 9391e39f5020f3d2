#include "content/MenuScene.h"

#include "content/AdsContent.h"

#include "content/Sprites.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/WidgetDef.h"
#include "screens/Menu.h"

namespace hm::content {

namespace {

constexpr Color kBackground{0.1f, 0.07f, 0.05f, 1};
constexpr Color kTitle{0.95f, 0.16f, 0.14f, 1};
constexpr Color kGlyph{0.16f, 0.16f, 0.2f, 1};
constexpr Vec2 kPlayButton{420, 180};

}  // namespace

void BuildMenuScene(World& world) {
  Camera::CreateMain(world, Vec3{0, 0, -10}, 5, kBackground);

  // The cutting board behind the menu too, dimmed so the title stands out.
  Object* board = world.CreateObject("Board");
  board->SetPosition(Vec3{0, 0, 10});
  auto* boardSprite = board->AddComponent<SpriteRenderer>();
  boardSprite->sprite = GetSprite(world, "board");
  boardSprite->color = {0.55f, 0.5f, 0.48f, 1};
  boardSprite->sortingOrder = -100;

  // The first scene a player sees initialises the ad service once per process.
  BuildAdvertising(world);

  Object* root = world.CreateObject("Menu");
  root->AddComponent<Canvas>();
  Menu* menu = root->AddComponent<Menu>();
  Handle<Menu> self = menu->HandleOf<Menu>();

  CreateLabel(world, root, "Title", "HACKMIRE", {.position = {0, 220}, .size = {1600, 260}},
              {.size = 200, .colour = kTitle, .outline = 10});

  Object* play = CreateWidget(world, root, "Mode_1", {.position = {0, -120}, .size = kPlayButton});
  auto* face = play->AddComponent<UiImage>();
  face->sprite = GetSprite(world, "button");
  face->type = ImageType::Sliced;
  play->AddComponent<Button>()->AddListener([self] {
    if (Menu* m = self.Get()) m->Mode_1();
  });
  CreateLabel(world, play, "Glyph", "\u25B6", {.position = {0, 4}, .size = kPlayButton}, {.size = 120, .colour = kGlyph});
}

}  // namespace hm::content
