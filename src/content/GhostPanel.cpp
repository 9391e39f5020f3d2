#include "content/GhostPanel.h"

#include <algorithm>

#include "content/PlayField.h"
#include "content/PlayHud.h"
#include "content/Sprites.h"
#include "content/StickmanTemplates.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/WidgetDef.h"
#include "round/MngrGhosts.h"

namespace hm::content {

namespace {

// Canvas units of the 1920 x 1080 reference: a strip under the score line.
constexpr float kIcon = 64;
constexpr float kIconGap = 8;
constexpr float kPadding = 14;
constexpr Vec2 kPanelAt{40, -190};
constexpr Color kPanelColour{0, 0, 0, 0.45f};
constexpr Color kLitGhost{0.72f, 0.95f, 1.0f, 1};  ///< the pale blue of the ghosts on the field
/// The rise's shake, canvas units. 3 would move the panel by 3 pixels on a 1080p screen and by
/// less than two on the smaller ones, too little to see; this reaches 18 pixels at 1080p and 10
/// on a portrait phone.
constexpr float kShakeRadius = 18;
constexpr Vec2 kGlowMargin{50, 35};  ///< how far the rise's glow reaches beyond the icons
constexpr float kWarningSize = 84;
/// The rise warning climbs by one shake radius over its whole fade: a lift the eye reads with
/// the panel's shudder, small enough that the letters stay inside their lane until they are gone.
constexpr float kWarningDrift = kShakeRadius / MngrGhosts::kWarningFadeFrames;
/// Where the view is too narrow for the rain's own spread (portrait), it falls this far inside
/// the side walls, so no one drops behind them.
constexpr float kRainInset = 1.2f;
constexpr float kSmallestRainSpread = 3;

Object* IconTemplate(World& world) {
  if (Object* t = world.FindTemplate("GhostIcon")) return t;
  Object* icon = world.CreateTemplate("GhostIcon");
  PlaceWidget(*icon, {.anchor = {0, 1}, .size = {kIcon, kIcon}, .pivot = {0, 1}});
  auto* image = icon->AddComponent<UiImage>();
  image->sprite = GetSprite(world, "ghost");
  image->preserveAspect = true;
  icon->AddComponent<LayoutElement>()->preferredWidth = kIcon;
  // Child 0: the glow a newly lit icon flashes with.
  Object* glow = world.CreateTemplate("Glow", icon);
  PlaceWidget(*glow, {.size = {kIcon * 1.6f, kIcon * 1.6f}});
  auto* glowImage = glow->AddComponent<UiImage>();
  glowImage->sprite = GetSprite(world, "glowRing");
  glowImage->color = {1, 1, 1, 0};
  return icon;
}

/// The rise's own spread wherever the view is wide enough for it; inside the walls elsewhere.
float RainSpread(World& world, float spread) {
  const Camera* cam = Camera::Main(world);
  if (!cam) return spread;
  const float inside = PlayField::HalfWidth(cam->aspect()) - kRainInset;
  return inside >= spread ? spread : std::max(inside, kSmallestRainSpread);
}

}  // namespace

void BuildGhostPanel(World& world, Object& root) {
  // The glow lies under the panel: the panel's children are its icons only. The panel fits it
  // to the icons of each rise.
  Object* glowObject = CreateWidget(world, &root, "GhostGlow", {.anchor = {0, 1}, .position = kPanelAt, .pivot = {0, 1}});
  auto* glow = glowObject->AddComponent<UiImage>();
  glow->sprite = GetSprite(world, "dot");
  glow->color = {1, 1, 1, 0};

  Object* panel = CreateWidget(world, &root, "MngrGhosts",
                               {.anchor = {0, 1}, .position = kPanelAt, .size = {100, kIcon + 2 * kPadding}, .pivot = {0, 1}});
  auto* back = panel->AddComponent<UiImage>();
  back->sprite = GetSprite(world, "panel");
  back->type = ImageType::Sliced;
  back->color = kPanelColour;
  auto* row = panel->AddComponent<HorizontalLayoutGroup>();
  row->padding = {kPadding, kPadding, kPadding, kPadding};
  row->spacing = kIconGap;
  row->resizeToContent = true;

  // Sized to fill a notice lane at the top of its pop; the panel puts it in one when it shows.
  Text* text = CreateLabel(world, &root, "txt_Warning", "Sliced ghosts have Risen!",
                           {.size = kNoticeLaneSize / MngrGhosts::kWarningLargestScale},
                           {.size = kWarningSize,
                            .colour = MngrGhosts::kWarningText,
                            .outline = 8,
                            .outlineColour = MngrGhosts::kWarningOutline,
                            .shrinkToFit = true});
  text->keepFrames = kNoticeKeepFrames;
  Object* warning = &text->object();

  auto* ghosts = panel->AddComponent<MngrGhosts>();
  ghosts->ghost = IconTemplate(world)->GetHandle();
  ghosts->colorGhost = kLitGhost;
  ghosts->colorPanel = kPanelColour;
  if (Object* rain = world.FindTemplate(StickmanTemplates::kRainName)) ghosts->stickman = rain->GetHandle();
  ghosts->glow = glow->HandleOf<UiImage>();
  ghosts->txt_Warning = warning->GetHandle();
  ghosts->rainSpread = RainSpread(world, ghosts->rainSpread);
  ghosts->shakeRadius = kShakeRadius;
  ghosts->warningDrift = kWarningDrift;
  ghosts->glowMargin = kGlowMargin;
}

}  // namespace hm::content
