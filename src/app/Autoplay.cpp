/*
 * Plays the game through its pointer input: it clicks widgets, launches the saw and drags swipes
 * across stickmen. Each call of Drive does at most one thing, in a fixed order: lift a clicked
 * pointer, continue a drag, sit out a wait, deal with a covering panel, then choose a new action.
 * Click and PlanSwipe only begin a gesture; releaseNext, or path with step, carries it over to the
 * following calls, so those must keep coming until the pointer is up again.
 */
#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"
#include "round/CircularSaw.h"
#include "round/Mode_1.h"
#include "progression/Game.h"
#include "progression/SceneNames.h"
#include "screens/UI.h"
#include "round/ScriptManager.h"

namespace hm {

namespace {

/// Screen pixels kept clear of the edges when picking a target or a drag's start.
constexpr float kEdge = 40;
/// How many frames ahead a target's motion is guessed, to meet it mid-drag.
constexpr float kLeadFrames = 3;

struct Target {
  Vec2 screen;
  float weight;
};

bool Active(UiSystem& ui, const std::string& name) { return ui.FindActiveWidget(name) != nullptr; }

bool Inside(Vec2 p, Vec2 size, float margin) {
  return p.x > margin && p.y > margin && p.x < size.x - margin && p.y < size.y - margin;
}

/// Blue stickmen call waves and ghosts raise the rain: a player goes for them first.
float WeightOf(const ScriptManager& sm) {
  // Blue is tested first, so a stickman that is both blue and a ghost weighs 6.
  if (sm.isBlue) return 6;
  if (sm.isGhost) return 4;
  return 1;
}

}  // namespace

Autoplay::Autoplay(uint64_t seed) : rng(seed ^ 0x5eed0fa11ULL) {}

// Both ends are included: Between(2, 6) adds 0 to 4 to 2. hi must not be below lo, since hi = lo -
// 1 would divide by zero.
int Autoplay::Between(int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<uint64_t>(hi - lo + 1)); }

// Runs from 0 to 0.9999 and never reaches 1.
float Autoplay::Chance() { return static_cast<float>(rng() % 10000) / 10000.0f; }

// Presses now and leaves the release to the next Drive, so down and up fall in separate calls.
// Without a centre for the widget it pushes nothing and returns false, which lets callers try
// something else.
bool Autoplay::Click(World& world, UiSystem& ui, const std::string& widget) {
  auto centre = ui.WidgetCentreOnScreen(widget);
  if (!centre) return false;
  world.input.PushPointerMove(*centre);
  world.input.PushPointerDown(*centre);
  releaseNext = true;
  wait = kClickDelay;
  return true;
}

void Autoplay::Drive(World& world, UiSystem& ui) {
  const bool playing = world.ActiveSceneIndex() != kMenuSceneIndex && UI::inst.Get();
  // Only score gained while a drag is under way counts as cuts; the clamp keeps a score that was
  // reset from subtracting.
  if (playing && !path.empty()) cuts += std::max(0, Mode_1::score - lastScore);
  lastScore = Mode_1::score;
  if (sawCooldown > 0) --sawCooldown;

  if (releaseNext) {
    world.input.PushPointerUp();
    releaseNext = false;
    return;
  }
  if (!path.empty()) {
    if (step < path.size()) {
      world.input.PushPointerMove(path[step++]);
    } else {
      world.input.PushPointerUp();
      path.clear();
      ++swipes;
      wait = Between(kMinRest, kMaxRest);
    }
    return;
  }
  // Reached only with the pointer up, so a rest starts counting after the release.
  if (wait > 0) {
    --wait;
    return;
  }
  if (HandlePanels(world, ui)) return;
  if (!playing) {
    // Out of saws, a player watches the video that grants one.
    if (Game::SawStock() <= 0 && Active(ui, "btnReward")) {
      Click(world, ui, "btnReward");
      return;
    }
    // The menu opens on its modes; the first mode's panel has the start button.
    if (!Click(world, ui, "Mode_1") && !Click(world, ui, "OpenMode_1")) wait = kClickDelay;
    return;
  }
  if (TrySaw(world, ui)) return;
  if (PlanSwipe(world, ui)) return;
  wait = Between(2, 6);
}

bool Autoplay::HandlePanels(World& world, UiSystem& ui) {
  // Whatever covers the game is dealt with first, as a player would.
  if (Active(ui, "AdClose")) return Click(world, ui, "AdClose");
  // An ad that has no close button yet is waited out; returning true keeps Drive from clicking
  // what lies beneath.
  if (Active(ui, "AdInterstitial") || Active(ui, "AdVideo")) {
    wait = kClickDelay;
    return true;
  }
  if (Active(ui, "panelColorBlood")) return Click(world, ui, "Cancel");
  if (Active(ui, "p_Pause")) return Click(world, ui, "Pause_false");
  if (Active(ui, "p_GameOver")) return Click(world, ui, Chance() < kMenuChance ? "OpenMenu" : "Reset");
  return false;
}

bool Autoplay::TrySaw(World& world, UiSystem& ui) {
  if (sawCooldown > 0 || Game::SawStock() <= 0 || !Active(ui, "CircularSaw")) return false;
  const CircularSaw* saw = world.FindObjectOfType<CircularSaw>();
  if (!saw || saw->Attacking()) return false;
  const Camera* cam = Camera::Main(world);
  if (!cam) return false;
  const Vec2 size = ui.ScreenSize();
  int inRange = 0;
  for (ScriptManager* sm : world.FindObjectsOfType<ScriptManager>()) {
    Object* body = sm->object().GetChild(2);
    if (sm->sliced || !body) continue;
    const Vec3 p = body->Position();
    const Vec3 s = cam->WorldToScreenPoint(p);
    // The height limits are in world units, while the zero margin accepts a body anywhere on the
    // screen.
    if (p.y > CircularSaw::kLowest && p.y < CircularSaw::kHighest && Inside({s.x, s.y}, size, 0)) ++inRange;
  }
  if (inRange < kSawCrowd) return false;
  // Set before the click, so even a failed click holds off the next try.
  sawCooldown = kSawCooldown;
  return Click(world, ui, "CircularSaw");
}

bool Autoplay::PlanSwipe(World& world, UiSystem& ui) {
  const Camera* cam = Camera::Main(world);
  if (!cam) return false;
  const Vec2 size = ui.ScreenSize();
  std::vector<Target> targets;
  float total = 0;
  for (ScriptManager* sm : world.FindObjectsOfType<ScriptManager>()) {
    if (sm->sliced) continue;
    Object* body = sm->object().GetChild(2);
    if (!body) continue;
    Vec2 at = body->Position().xy();
    // Three frames at 60 a second are 0.05 s: a body moving at 10 units a second is aimed at 0.5
    // units ahead.
    if (auto* rb = body->GetComponent<RigidBody>()) at += rb->Velocity() * (kLeadFrames / 60.0f);
    const Vec3 s = cam->WorldToScreenPoint(Vec3{at, 0});
    if (!Inside({s.x, s.y}, size, kEdge * 3)) continue;
    targets.push_back({{s.x, s.y}, WeightOf(*sm)});
    total += targets.back().weight;
  }
  if (targets.empty()) return false;
  // Weighted draw: with weights 6, 4 and 1 the total is 11, and a Chance of 0.7 gives 7.7. That is
  // past the first, leaving 1.7, which is under 4, so the second is taken. The last target stands
  // in should rounding exhaust the loop.
  float pick = Chance() * total;
  Target target = targets.back();
  for (const Target& t : targets) {
    if (pick < t.weight) {
      target = t;
      break;
    }
    pick -= t.weight;
  }
  // Drag lengths and misses are given for a screen 1080 pixels high; at 720 a miss of 150 becomes
  // 100.
  const float scale = size.y / 1080.0f;
  for (int attempt = 0; attempt < 6; ++attempt) {
    const float angle = static_cast<float>(Between(0, 359));
    const Vec2 dir = Vec2{1, 0}.Rotated(angle);
    const float length = static_cast<float>(Between(static_cast<int>(kMinDragPixels), static_cast<int>(kMaxDragPixels))) * scale;
    Vec2 centre = target.screen;
    // Shifts the whole drag sideways, at right angles to its direction, so that it passes beside
    // the target.
    if (Chance() < kMissChance) centre += Vec2{-dir.y, dir.x} * (static_cast<float>(Between(110, 200)) * scale);
    const Vec2 from = centre - dir * (length / 2), to = centre + dir * (length / 2);
    // Only the start is tested against the UI, because that is where the press lands; the drag may
    // end over a widget.
    if (!Inside(from, size, kEdge) || !Inside(to, size, kEdge) || ui.HitTest(from)) continue;
    const int frames = Between(kMinDragFrames, kMaxDragFrames);
    path.clear();
    // Starts at 1 because from is pressed in this call; with 4 frames the points lie at 25, 50, 75
    // and 100 percent, and Drive releases in the call after the last.
    for (int i = 1; i <= frames; ++i) path.push_back(Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
    step = 0;
    world.input.PushPointerMove(from);
    world.input.PushPointerDown(from);
    return true;
  }
  return false;
}

}  // namespace hm
