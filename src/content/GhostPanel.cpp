#include "content/GhostPanel.h"

#include <algorithm>

#include "content/Sprites.h"
#include "content/StickmanTemplates.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "play/MngrGhosts.h"

namespace hm::content {

namespace {

// Canvas units of the 1920 x 1080 reference: a strip under the score line.
constexpr float kIcon = 64;
constexpr float kIconGap = 8;
constexpr float kPadding = 14;
constexpr Vec2 kPanelAt{40, -190};
constexpr Color kPanelColour{0, 0, 0, 0.45f};
constexpr Color kLitGhost{0.72f, 0.95f, 1.0f, 1};  ///< the pale blue of the ghosts on the field
constexpr float kWarningSize = 110;
/// The rain falls this far inside the side walls, so no one drops behind them.
constexpr float kRainInset = 1.2f;
constexpr float kSmallestRainSpread = 3;

Object* Widget(World& world, Object* parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  Object* o = parent ? world.CreateObject(name, parent) : world.CreateTemplate(name);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return o;
}

Object* IconTemplate(World& world) {
  if (Object* t = world.FindTemplate("GhostIcon")) return t;
  Object* icon = Widget(world, nullptr, "GhostIcon", {0, 1}, {0, 1}, {}, {kIcon, kIcon});
  auto* image = icon->AddComponent<UiImage>();
  image->sprite = GetSprite(world, "ghost");
  image->preserveAspect = true;
  icon->AddComponent<LayoutElement>()->preferredWidth = kIcon;
  // Child 0: the glow a newly lit icon flashes with.
  Object* glow = world.CreateTemplate("Glow", icon);
  auto* rt = glow->AddComponent<RectTransform>();
  rt->anchoredPosition = {};
  rt->sizeDelta = {kIcon * 1.6f, kIcon * 1.6f};
  auto* glowImage = glow->AddComponent<UiImage>();
  glowImage->sprite = GetSprite(world, "glowRing");
  glowImage->color = {1, 1, 1, 0};
  return icon;
}

float RainSpread(World& world) {
  const Camera* cam = Camera::Main(world);
  const float halfWidth = cam ? cam->orthographicSize * cam->aspect() : kSmallestRainSpread + kRainInset;
  return std::max(halfWidth - kRainInset, kSmallestRainSpread);
}

}  // namespace

void BuildGhostPanel(World& world, Object& root) {
  // The glow lies under the panel: the panel's children are its icons only.
  Object* glowObject = Widget(world, &root, "GhostGlow", {0, 1}, {0, 0.5f}, kPanelAt + Vec2{-30, -(kIcon / 2 + kPadding)},
                              {7 * (kIcon + kIconGap) + 120, kIcon + 2 * kPadding + 70});
  auto* glow = glowObject->AddComponent<UiImage>();
  glow->sprite = GetSprite(world, "dot");
  glow->color = {1, 1, 1, 0};

  Object* panel = Widget(world, &root, "MngrGhosts", {0, 1}, {0, 1}, kPanelAt, {100, kIcon + 2 * kPadding});
  auto* back = panel->AddComponent<UiImage>();
  back->sprite = GetSprite(world, "panel");
  back->type = ImageType::Sliced;
  back->color = kPanelColour;
  auto* row = panel->AddComponent<HorizontalLayoutGroup>();
  row->padding = {kPadding, kPadding, kPadding, kPadding};
  row->spacing = kIconGap;
  row->resizeToContent = true;

  Object* warning = Widget(world, &root, "txt_Warning", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {1700, 180});
  auto* text = warning->AddComponent<Text>();
  text->text = "Sliced ghosts have Risen!";
  text->fontSize = kWarningSize;
  text->bold = true;
  text->wrap = false;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = MngrGhosts::kWarningText;
  text->outline = true;
  text->outlineWidth = 8;
  text->outlineColor = MngrGhosts::kWarningOutline;

  auto* ghosts = panel->AddComponent<MngrGhosts>();
  ghosts->ghost = IconTemplate(world)->GetHandle();
  ghosts->colorGhost = kLitGhost;
  ghosts->colorPanel = kPanelColour;
  if (Object* rain = world.FindTemplate(StickmanTemplates::kRainName)) ghosts->stickman = rain->GetHandle();
  ghosts->glow = glow->HandleOf<UiImage>();
  ghosts->txt_Warning = warning->GetHandle();
  ghosts->rainSpread = RainSpread(world);
}

}  // namespace hm::content
