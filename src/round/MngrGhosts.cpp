/*
 * Counts cut ghosts on a row of icons and, once the row is full, plays the rise as a timed chain
 * of routines. AddGhost lights icons and starts GhostsRise, which raises the shake flag that
 * FixedUpdate acts on, starts Warning and GlowBlink beside itself, drops the rain and finally
 * rebuilds the row. countSliceGhost doubles as the child index of the next dark icon, so the icons
 * must stay the panel's first children, in order.
 */
#include "round/MngrGhosts.h"

#include <algorithm>
#include <vector>

#include "platform/core/StartValues.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/NoticeLane.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "round/Spawner.h"
#include "round/ScriptManager.h"

namespace hm {

int32_t MngrGhosts::rises = 0;

namespace {

const bool registered = ResetToStartValues(MngrGhosts::rises);

constexpr int kRotationSteps = 18;  ///< a falling stickman turns by 20 degrees times a draw in 0..17
constexpr float kRotationStep = 20.0f;

UiImage* ImageOf(Object* o) { return o ? o->GetComponent<UiImage>() : nullptr; }

void SetColour(const Handle<UiImage>& image, Color c) {
  if (UiImage* i = image.Get()) i->color = c;
}

void SetScale(Object& o, float s) { o.SetLocalScale({s, s}); }

}  // namespace

void MngrGhosts::Start() {
  if (UiImage* g = glow.Get()) g->object().SetActive(false);
  if (Object* w = txt_Warning.Get()) w->SetActive(false);
  // Icons made from now on start dark and half transparent.
  if (UiImage* icon = ImageOf(ghost.Get())) icon->color = kDarkIcon;
  MakeIcons();
  if (auto* rt = GetComponent<RectTransform>()) anchPos = rt->anchoredPosition;
}

void MngrGhosts::MakeIcons() {
  const Object* t = ghost.Get();
  if (!t) return;
  for (int32_t i = 0; i < countGhost; ++i) world().Instantiate(*t, &object());
}

void MngrGhosts::FitGlow() {
  UiImage* g = glow.Get();
  auto* panel = GetComponent<RectTransform>();
  auto* rt = g ? g->GetComponent<RectTransform>() : nullptr;
  const Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
  if (!panel || !rt || !canvas) return;
  // However many icons this rise has, centred on the panel where it rests.
  const Vec2 shaken = panel->anchoredPosition;
  // The shake may have moved the panel, so it is put at its resting place just for the measurement
  // and then back, which leaves the shake undisturbed.
  panel->anchoredPosition = anchPos;
  const Rect around = panel->WorldRect();
  panel->anchoredPosition = shaken;
  rt->sizeDelta = Vec2{around.width, around.height} + glowMargin * 2;
  // The glow's own rectangle is read only after its new size is set, so the move corrects the
  // centre it has now. The scale factor turns the distance into pixels.
  rt->MoveByPixels((around.Centre() - rt->WorldRect().Centre()) * canvas->ScaleFactor());
}

void MngrGhosts::SetPanelColour(Color c) {
  if (UiImage* own = GetComponent<UiImage>()) own->color = c;
}

void MngrGhosts::FixedUpdate() {
  if (!shake) return;
  World& w = world();
  // timer starts at 3, so the first shaking step draws a target at once; after that each target
  // lasts three steps.
  if (timer >= 3) {
    newPos = anchPos + w.random.InsideUnitCircle() * shakeRadius;
    timer = 0;
  }
  if (auto* rt = GetComponent<RectTransform>())
    rt->anchoredPosition = Vec2::Lerp(rt->anchoredPosition, newPos, Clamp01(w.time.fixedDeltaTime * damp));
  ++timer;
}

void MngrGhosts::AddGhost() {
  // Once every icon is lit there is no child at this index, and a further ghost lights nothing.
  if (object().ChildCount() > countSliceGhost) {
    Object* icon = object().GetChild(countSliceGhost);
    if (UiImage* image = ImageOf(icon)) image->color = colorGhost;
    if (UiImage* overlay = ImageOf(icon->GetChild(0))) StartRoutine(GlowIconGhost(overlay->HandleOf<UiImage>()));
    ++countSliceGhost;
  }
  if (countSliceGhost >= countGhost && !shake) {
    // GhostsRise does not lift this pause: the rain stickmen do, in ScriptManager::Life after
    // their first phase.
    Spawner::pause = true;
    StartRoutine(GhostsRise());
  }
}

Routine MngrGhosts::GhostsRise() {
  ++rises;
  shake = true;
  co_await WaitSeconds(kRiseGlow);
  FitGlow();
  if (UiImage* g = glow.Get()) g->object().SetActive(true);
  SetPanelColour(kRisingPanel);
  StartRoutine(Warning());
  StartRoutine(GlowBlink());
  co_await WaitSeconds(kRainAfter);

  World& w = world();
  // At least two icons, so the spread's step is defined.
  const float step = 2 * rainSpread / static_cast<float>(std::max(countGhost - 1, 1));
  // With 7 icons and a spread of 13 the step is 26 / 6 = 4.33, so the stickmen fall at x = -13,
  // -8.67 and so on up to 13.
  for (int32_t i = 0; i < countGhost; ++i) {
    const float degrees = kRotationStep * static_cast<float>(w.random.Range(0, kRotationSteps));
    const Object* t = stickman.Get();
    if (!t) continue;
    Object* man = w.Instantiate(*t, Vec3{step * static_cast<float>(i) - rainSpread, rainHeight, 0}, degrees);
    if (auto* sm = man->GetComponent<ScriptManager>()) sm->isRain = true;
  }
  co_await WaitSeconds(kShakeAfterRain);
  shake = false;
  co_await WaitSeconds(kResetAfterShake);

  // The old count must still hold here: 7 icons go, then countGhost becomes 8 and MakeIcons builds
  // 8. The rising index relies on Destroy leaving the child list as it is during the loop.
  for (int32_t i = 0; i < countGhost; ++i)
    if (Object* icon = object().GetChild(i)) w.Destroy(icon);
  ++countGhost;
  countSliceGhost = 0;
  MakeIcons();
  if (UiImage* g = glow.Get()) g->object().SetActive(false);
  SetPanelColour(colorPanel);
}

Routine MngrGhosts::GlowBlink() {
  co_await WaitSeconds(0.3f);
  for (int blink = 0; blink < 12; ++blink) {
    // Alpha runs from 0.1 to about 0.97 in 24 frames and the last value is held one frame more, so
    // 12 blinks take 300 frames, whatever the frame rate.
    for (float f = 0.1f; f < 1; f += 0.038f) {
      const Color c{1, 1, 1, f};
      SetColour(glow, c);
      for (int32_t i = 0; i < countGhost; ++i) {
        Object* icon = object().GetChild(i);
        if (UiImage* overlay = ImageOf(icon ? icon->GetChild(0) : nullptr)) overlay->color = c;
      }
      co_await NextFrame();
    }
    co_await NextFrame();
  }
}

// Runs on the panel, not on the icon, so it may outlive its overlay; the handle then turns every
// colour change into nothing. The fade out stops before it writes zero or less, so the last alpha
// stays just above 0.
Routine MngrGhosts::GlowIconGhost(Handle<UiImage> image) {
  float f = 0;
  SetColour(image, {1, 1, 1, f});
  for (;;) {
    co_await NextFrame();
    f += 0.05f;
    if (!(f < 1.1f)) break;
    SetColour(image, {1, 1, 1, f});
  }
  co_await WaitSeconds(0.5f);
  f = 1;
  SetColour(image, {1, 1, 1, f});
  for (;;) {
    co_await NextFrame();
    f -= 0.02f;
    if (!(f > 0)) break;
    SetColour(image, {1, 1, 1, f});
  }
}

Routine MngrGhosts::Warning() {
  Object* warning = txt_Warning.Get();
  if (!warning) co_return;
  Handle<Object> keep = warning->GetHandle();
  auto text = [&keep]() -> Text* { return keep ? keep->GetComponent<Text>() : nullptr; };
  // Its lane's centre is its anchored (0, 0); the drift up slides it out under the lane's edge.
  if (NoticeLane* lanes = NoticeLane::Find(world())) lanes->Take(*warning, kWarningLane, kWarningLargestScale);
  warning->SetActive(true);
  float scale = 0.1f;
  SetScale(*warning, scale);
  struct Swing { float wait; int steps; float delta; };
  // The scale pops from 0.1 to 0.1 + 23 * 0.05 = 1.25, shrinks by 10 * 0.025 to 1.0 and settles at
  // 1.2. The first peak must match kWarningLargestScale.
  const Swing swings[] = {{0, 23, 0.05f}, {0.15f, 10, -0.025f}, {0.1f, 8, 0.025f}};
  for (const Swing& s : swings) {
    if (s.wait > 0) co_await WaitSeconds(s.wait);
    for (int i = 0; i < s.steps; ++i) {
      co_await NextFrame();
      if (!keep) co_return;
      scale += s.delta;
      SetScale(*keep, scale);
    }
  }
  co_await WaitSeconds(1.3f);
  co_await NextFrame();
  // With the default drift the text climbs 99 * 3.5 = 346.5 units in the fade.
  for (float f = 1; f > 0.01f; f -= 0.01f) {
    if (!keep) co_return;
    if (auto* rt = keep->GetComponent<RectTransform>()) rt->anchoredPosition += Vec2{0, warningDrift};
    if (Text* t = text()) {
      // The outline fades with the fill, so the fade draws one block at every step.
      t->color = {kWarningText.r, kWarningText.g, kWarningText.b, f};
    }
    co_await NextFrame();
  }
  co_await WaitSeconds(1.0f);
  // Position and alpha go back only once the text is hidden, so the jump is not seen and the next
  // rise finds it centred and opaque.
  if (!keep) co_return;
  keep->SetActive(false);
  if (auto* rt = keep->GetComponent<RectTransform>()) rt->anchoredPosition = {0, 0};
  if (Text* t = text()) {
    t->color = kWarningText;
    t->outlineColor = kWarningOutline;
  }
}

}  // namespace hm
