/*
 * Runs one stickman from its start to its removal. Life sets up the parts, waits out two phases
 * and destroys the object, while FixedUpdate watches for the sliced flag and answers it once
 * through FirstCutReaction. That reaction may start side routines on the same component: a swollen
 * head, slow motion or, for a blue stickman, the wave in EnableSpawners. Spawner::pause ties the
 * stickmen together: a blue cut raises it, and the Life of a blue or rain stickman lowers it.
 */
#include "round/ScriptManager.h"

#include <random>
#include <utility>
#include <vector>

#include "effects/FirstIdle.h"
#include "effects/Scream.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/PictureTarget.h"
#include "platform/ui/UiImage.h"
#include "round/HealthManager.h"
#include "round/RoundListener.h"
#include "progression/MissionCounters.h"
#include "progression/PlayTime.h"
#include "round/Spawner.h"
#include "round/SpawnerWave.h"
#include "progression/Saves.h"
#include "progression/SawButton.h"
#include "round/Tags.h"
#include "round/TouchDetect.h"

namespace hm {

namespace {

// Goes through the components with a cast, as a picture may be any component that implements
// PictureTarget; the first live one wins.
PictureTarget* PictureOf(Object& o) {
  for (auto& c : o.Components())
    if (!c->IsDestroyed())
      if (auto* p = dynamic_cast<PictureTarget*>(c.get())) return p;
  return nullptr;
}

}  // namespace

void ScriptManager::Start() { StartRoutine(Life()); }

Routine ScriptManager::Life() {
  bodies.clear();
  for (RigidBody* rb : object().GetComponentsInChildren<RigidBody>()) {
    rb->SetLinearDrag(drag);
    bodies.push_back(rb->HandleOf<RigidBody>());
  }
  if (isBlue) {
    // Stays false until this stickman's Life reaches its end, where it is set back just before the
    // object is destroyed.
    Spawner::notBlueStickman = false;
    if (RoundListener* listener = RoundListener::Find(world())) listener->TipDue(RoundListener::Tip::kBlue);
  }
  for (int i = 0; i < object().ChildCount(); ++i) object().GetChild(i)->AddComponent<TouchDetect>();

  co_await WaitSeconds(kFirstPhase);
  // Besides its own pause, this ends the one MngrGhosts::AddGhost sets for a rise, so rain
  // stickmen must have isRain set before the first phase is over.
  if (isBlue || isRain) {
    Spawner::pause = false;
    StartRoutine(CheckHealth());
  }
  co_await WaitSeconds(isGhost ? kRestOfLifeGhost : kRestOfLife);
  if (isBlue) Spawner::notBlueStickman = true;
  world().Destroy(&object());
}

void ScriptManager::FixedUpdate() {
  ParkIfGone();
  if (helper || !sliced) return;
  FirstCutReaction();
}

void ScriptManager::ParkIfGone() {
  // A look every few steps is enough: far below the view, nothing waits on it.
  static constexpr int kParkCheckSteps = 8;
  // Parts are under a metre from their centre to their farthest edge.
  static constexpr float kPartReach = 1.0f;
  // The counter comes last in the test, so it advances only for stickmen that can be parked: seven
  // steps return here and the eighth looks.
  if (parked || isGhost || isRain || ++parkCheck < kParkCheckSteps) return;
  parkCheck = 0;
  for (const Handle<RigidBody>& h : bodies) {
    const RigidBody* rb = h.Get();
    if (!rb || !rb->Simulated()) continue;
    // One part still near the view or moving up keeps the whole stickman simulated. With goneBelow
    // at -10, a part at -10.5 reaches -9.5 and counts as present, while one at -11.5 reaches only
    // -10.5 and is gone.
    if (rb->object().Position().y + kPartReach >= goneBelow || rb->Velocity().y > 0) return;
  }
  parked = true;
  for (const Handle<RigidBody>& h : bodies)
    if (RigidBody* rb = h.Get()) rb->SetSimulated(false);
}

void ScriptManager::FirstCutReaction() {
  World& w = world();
  // The draw is 0 to 14, so 9 and above is 6 chances in 15, or 40 percent.
  if (!isGhost && !isBlue && w.random.Range(0, 15) >= 9) StartRoutine(BigHead());
  CountUp(MissionCounters::countAnnihilation);
  CountUp(MissionCounters::countAllAnnihilation);
  // Closes the gate in FixedUpdate; sliced stays set, so without this the cut would be counted
  // again at every physics step.
  helper = true;
  if (isGhost)
    if (RoundListener* listener = RoundListener::Find(w)) listener->TipDue(RoundListener::Tip::kGhost);
  if (isBlue) {
    Spawner::pause = true;
    StartRoutine(EnableSpawners());
    if (RoundListener* listener = RoundListener::Find(w)) listener->WaveCalled();
    MissionCounters::Raise(MissionCounters::Gate::BlueSlice, MissionCounters::countBlueSlice);
  }
  Vec2 pointer{w.input.GetAxis("Mouse X"), w.input.GetAxis("Mouse Y")};
  // Needs a fast pointer as well as a draw of 8, 9 or 10 out of 0 to 10, 3 chances in 11.
  if (pointer.Length() > kSlowMoPointerSpeed && w.random.Range(0, 11) >= 8) StartRoutine(SlowMo());
}

void ScriptManager::OnHit() {
  if (!sliced) SwitchLayerMask();
}

void ScriptManager::SwitchLayerMask() {
  int layer = world().layers.NameToLayer(kSlicedLayer);
  // An unknown layer name leaves the parts on the layers they have.
  if (layer < 0) return;
  for (int i = 0; i < object().ChildCount(); ++i) object().GetChild(i)->layer = layer;
}

void ScriptManager::EnableBlur() {
  if (isBlue || isGhost) return;
  for (int i = 0; i < object().ChildCount(); ++i) {
    Object* part = object().GetChild(i);
    if (PictureTarget* picture = PictureOf(*part)) picture->SetPictureColor(kDarkened);
    if (Object* overlay = part->Find("Sliced")) overlay->SetActive(true);
  }
}

Routine ScriptManager::SlowMo() {
  World& w = world();
  w.SetTimeSettings(kSlowMoScale, kSlowMoStep);
  slowMoRunning = true;
  // Read after the change, so it identifies this very setting. Read before, it would never match
  // in OnDestroy and the game would stay slow.
  slowMoVersion = w.time.settingsVersion;
  co_await WaitSeconds(kSlowMoLength);
  slowMoRunning = false;
  w.SetTimeSettings(PlayTime::kScale, PlayTime::kFixedStep);
}

void ScriptManager::OnDestroy() {
  // A slow motion cut short by the end of its stickman would otherwise leave
  // the game slowed; a setting made since (pause, saw, another slow motion) wins.
  if (!slowMoRunning) return;
  slowMoRunning = false;
  World& w = world();
  if (w.time.settingsVersion == slowMoVersion) w.SetTimeSettings(PlayTime::kScale, PlayTime::kFixedStep);
}

Routine ScriptManager::BigHead() {
  co_await NextFrame();
  Object* head = object().GetChild(0);
  if (!head) co_return;
  Handle<Object> headHandle = head->GetHandle();
  if (auto* rb = head->GetComponent<RigidBody>()) {
    // The mass is read first and then fixed by hand, so the larger head made below keeps the
    // weight it had.
    float mass = rb->Mass();
    rb->SetAutoMass(false);
    if (mass > 0) rb->SetMass(mass);
  }
  head->SetLocalScale(head->LocalScale() + Vec2{kBigHeadGrowth, kBigHeadGrowth});
  Object* face = head->GetChild(0);
  if (face) face->SetActive(true);
  // One draw picks both the face and the scream clip, so they belong together. With no faces
  // listed the size test below keeps the picture as it is.
  int a = world().random.Range(0, static_cast<int>(ebals.size()));
  if (face && a < static_cast<int>(ebals.size()))
    if (PictureTarget* picture = PictureOf(*face)) picture->SetPictureSprite(ebals[static_cast<size_t>(a)]);
  if (Scream* scream = FirstIdle(Scream::screams)) scream->SetClip(a, head);

  co_await WaitSeconds(kBigHeadTime);
  head = headHandle.Get();
  if (!head) co_return;
  // Takes off just the growth instead of restoring a saved scale, so a change of scale made in the
  // meantime survives.
  head->SetLocalScale(head->LocalScale() - Vec2{kBigHeadGrowth, kBigHeadGrowth});
  if (Object* f = head->GetChild(0)) f->SetActive(false);
}

// Called only while hideSaw is set and clears it, so later waves skip it. Without a listener the
// button handle is empty and GlowBtnSaw ends after one frame.
void ScriptManager::RevealSawButton() {
  RoundListener* listener = RoundListener::Find(world());
  Handle<Object> btn = listener ? listener->SawRevealed() : Handle<Object>{};
  SawButton::hideSaw = false;
  Saves::SaveUseSaw();
  if (listener) listener->TipDue(RoundListener::Tip::kSaw);
  StartRoutine(GlowBtnSaw(btn));
}

// Wakes the wave's spawners one by one in random order, lets each spawn once in a second random
// order, then switches them all off. With 4 spawners and kWaveStep as the unit, they wake at steps
// 1 to 4 after kWaveDelay and spawn at steps 6 to 9.
Routine ScriptManager::EnableSpawners() {
  // Counted while alive, whether it ends or its stickman's end cuts it short.
  struct Running {
    Running() { ++SpawnerWave::wavesRunning; }
    ~Running() { --SpawnerWave::wavesRunning; }
  } running;
  co_await WaitSeconds(kWaveDelay);
  if (SawButton::hideSaw) RevealSawButton();

  // The list may change while the wave runs (a new registration); each pass
  // reads it afresh through the indexes made now.
  const int32_t n = static_cast<int32_t>(SpawnerWave::spawners.size());
  std::vector<int32_t> indexes(static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k) indexes[static_cast<size_t>(k)] = k;
  std::mt19937 rand = SpawnerWave::MakeWaveRandom();
  auto shuffle = [&] {
    // Swaps each place with a random one at or before it: for n = 3, place 2 draws from 0 to 2 and
    // place 1 from 0 to 1. With one spawner or none the loop does not run.
    for (int32_t k = n - 1; k >= 1; --k) {
      const int32_t j = static_cast<int32_t>(rand() % static_cast<uint32_t>(k + 1));
      std::swap(indexes[static_cast<size_t>(j)], indexes[static_cast<size_t>(k)]);
    }
  };
  auto spawnerAt = [&indexes](int32_t i) -> Object* {
    const size_t at = static_cast<size_t>(indexes[static_cast<size_t>(i)]);
    // If the list has shrunk since the indexes were made, the missing place yields null and its
    // turn passes with only the wait.
    return at < SpawnerWave::spawners.size() ? SpawnerWave::spawners[at].Get() : nullptr;
  };
  shuffle();
  const float delay = kWaveStep;

  for (int32_t i = 0; i < n; ++i) {
    co_await WaitSeconds(delay);
    if (Object* spawner = spawnerAt(i)) spawner->SetActive(true);
  }
  shuffle();
  co_await WaitSeconds(delay);
  for (int32_t i = 0; i < n; ++i) {
    co_await WaitSeconds(delay);
    if (Object* spawner = spawnerAt(i))
      if (auto* wave = spawner->GetComponent<SpawnerWave>()) wave->Spawn();
  }
  // Goes over the list as it is now, not over the indexes, so a spawner registered during the wave
  // is switched off too.
  for (const Handle<Object>& spawner : SpawnerWave::spawners)
    if (Object* o = spawner.Get()) o->SetActive(false);
}

Routine ScriptManager::GlowBtnSaw(Handle<Object> btn) {
  constexpr float kStep = 0.1f;
  constexpr int kPulses = 10;
  float f = 0;
  int pulses = 0;
  bool rising = true;
  auto show = [&btn](float alpha) {
    Object* b = btn.Get();
    Object* glow = b ? b->GetChild(1) : nullptr;
    if (!glow) return;
    // The button is a widget; its glow is a canvas image.
    if (auto* image = glow->GetComponent<UiImage>()) image->color = {1, 1, 1, alpha};
    else if (PictureTarget* picture = PictureOf(*glow)) picture->SetPictureColor({1, 1, 1, alpha});
  };
  show(f);
  co_await NextFrame();
  while (btn) {
    if (rising) {
      f += kStep;
      // The margin above 1 absorbs the rounding of ten added steps, so full brightness is reached
      // before the turn.
      if (!(f < 1.01f)) {
        f = 1;
        rising = false;
      }
    } else {
      f -= kStep;
      if (!(f > 0)) {
        // The count is raised before the test, so the glow goes off at the end of the eleventh
        // fall, not the tenth.
        if (++pulses > kPulses) {
          if (Object* glow = btn->GetChild(1)) glow->SetActive(false);
          co_return;
        }
        f = 0;
        rising = true;
      }
    }
    show(f);
    co_await NextFrame();
  }
}

Routine ScriptManager::CheckHealth() {
  // The wave counts as outlasted only if a life is left one second after spawning resumed.
  co_await WaitSeconds(1.0f);
  if (HealthManager::health > 0)
    MissionCounters::Raise(MissionCounters::Gate::OutlastWave, MissionCounters::countOutlastWave);
}

}  // namespace hm
