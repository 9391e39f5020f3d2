#include "content/MenuScene.h"

#include "content/AdsContent.h"

#include "content/Sprites.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/Menu.h"

namespace hm::content {

namespace {

constexpr Color kBackground{0.1f, 0.07f, 0.05f, 1};
constexpr Color kTitle{0.95f, 0.16f, 0.14f, 1};
constexpr Color kGlyph{0.16f, 0.16f, 0.2f, 1};
constexpr Vec2 kPlayButton{420, 180};

Object* Widget(World& world, Object* parent, const std::string& name, Vec2 position, Vec2 size) {
  Object* o = world.CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return o;
}

Text* Label(Object* o, const std::string& text, float size, Color colour) {
  auto* label = o->AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->color = colour;
  label->alignment = TextAnchor::MiddleCenter;
  label->bold = true;
  label->wrap = false;
  return label;
}

}  // namespace

void BuildMenuScene(World& world) {
  Object* cam = world.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->SetPosition(Vec3{0, 0, -10});
  cam->AddComponent<Camera>()->backgroundColor = kBackground;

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

  Text* title = Label(Widget(world, root, "Title", {0, 220}, {1600, 260}), "HACKMIRE", 200, kTitle);
  title->outline = true;
  title->outlineWidth = 10;

  Object* play = Widget(world, root, "Mode_1", {0, -120}, kPlayButton);
  auto* face = play->AddComponent<UiImage>();
  face->sprite = GetSprite(world, "button");
  face->type = ImageType::Sliced;
  play->AddComponent<Button>()->AddListener([self] {
    if (Menu* m = self.Get()) m->Mode_1();
  });
  Label(Widget(world, play, "Glyph", {0, 4}, kPlayButton), "\u25B6", 120, kGlyph);
}

}  // namespace hm::content
