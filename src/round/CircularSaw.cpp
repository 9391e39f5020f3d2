/*
 * Runs a saw attack as one pass over a list of stickmen picked at its start. Run fills stickmans,
 * slows time, stores the velocity of each part in forces and damps the parts; the Attack routine
 * then visits the list in order, starting a camera move and a saw move for each entry, and at the
 * end restores time, walls and camera. Entry i of forces belongs to entry i of stickmans, so
 * neither list may be reordered while an attack runs.
 */
#include "round/CircularSaw.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/StartValues.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "progression/Game.h"
#include "progression/PlayTime.h"
#include "progression/SawButton.h"
#include "texts/Language.h"
#include "round/RoundListener.h"
#include "round/ScriptManager.h"

namespace hm {

int CircularSaw::attacks = 0;

namespace {

ScriptManager* ControllerOf(const Handle<Object>& root) {
  Object* r = root.Get();
  return r ? r->GetComponent<ScriptManager>() : nullptr;
}

RigidBody* BodyOf(Object& root, int c) {
  Object* part = root.GetChild(c);
  return part ? part->GetComponent<RigidBody>() : nullptr;
}

// Exists for the call in its initialiser; attacks is static and so outlives any one saw.
const bool registered = ResetToStartValues(CircularSaw::attacks);

}  // namespace

void CircularSaw::SetWalls(bool on) {
  for (size_t i = 0; i < 2 && i < walls.size(); ++i)
    if (Object* wall = walls[i].Get()) wall->SetActive(on);
}

void CircularSaw::Splash(Object& root) {
  const size_t colour = static_cast<size_t>(Game::colorBlood);
  Object* body = root.GetChild(2);
  // A negative colorBlood has already become a huge index here, but the test on the signed value
  // rejects it before bloods is read.
  if (!body || Game::colorBlood < 0 || colour >= bloods.size()) return;
  if (const Object* t = bloods[colour].Get())
    world().Instantiate(*t, body->Position(), static_cast<float>(world().random.Range(0, 360)));
}

void CircularSaw::PlaySound(bool on) {
  auto* audio = GetComponent<AudioSource>();
  if (!audio) return;
  if (on) audio->Play();
  else audio->Stop();
}

void CircularSaw::Run() {
  World& w = world();
  SetWalls(false);
  for (ScriptManager* sm : w.FindObjectsOfType<ScriptManager>()) {
    Object* body = sm->object().GetChild(2);
    if (sm->sliced || !body) continue;
    const float y = body->Position().y;
    if (y < kHighest && y > kLowest) stickmans.push_back(sm->object().GetHandle());
  }
  if (stickmans.empty()) {
    // This path never reaches Attack, which otherwise puts the walls back, so it must do so
    // itself.
    SetWalls(true);
    // The saw is given back.
    if (RoundListener* listener = RoundListener::Find(w)) {
      SawButton::AddSaw();
      listener->SawStockChanged();
    }
    StartRoutine(SetText());
    return;
  }
  attacking = true;
  ++attacks;
  w.SetTimeSettings(kTimeScale, kFixedStep);
  if (Object* btn = btn_CircularSaw.Get()) btn->SetActive(false);
  StartRoutine(Attack());
  // Attack reads forces only after at least one wait, so filling it once the routine has started
  // is soon enough.
  forces.assign(stickmans.size(), {});
  for (size_t i = 0; i < stickmans.size(); ++i) {
    Object* root = stickmans[i].Get();
    if (!root) continue;
    for (int c = 0; c < kParts; ++c)
      if (RigidBody* rb = BodyOf(*root, c)) {
        // Read before the drag goes up, since the drag would eat the speed that the release needs.
        forces[i][static_cast<size_t>(c)] = rb->Velocity();
        rb->SetLinearDrag(kHoldDrag);
        rb->SetAngularDrag(kHoldDrag);
      }
  }
}

Routine CircularSaw::Attack() {
  PlaySound(true);
  for (const Handle<Object>& root : stickmans) {
    ScriptManager* sm = ControllerOf(root);
    // An earlier pass leaves time for this one to be cut or removed by something else. It then
    // gets no pass, but if it still exists the loops below release its parts too.
    if (!sm || sm->sliced) continue;
    Object* body = root->GetChild(2);
    if (!body) continue;
    const Vec3 at = body->Position();
    StartRoutine(MoveCamera(at + kZoomOffset, kZoomSize));
    object().SetPosition(at + kSawStart);
    StartRoutine(Move());
    co_await WaitSeconds(kPassTime);
    // Looked up afresh, because the stickman may have been destroyed during the wait and sm would
    // then dangle.
    if (ScriptManager* still = ControllerOf(root)) {
      still->sliced = true;
      Splash(*root);
    }
  }
  for (const Handle<Object>& h : stickmans) {
    Object* root = h.Get();
    if (!root) continue;
    if (Object* head = root->GetChild(0))
      if (auto* circle = head->GetComponent<CircleCollider>()) circle->SetEnabled(false);
    for (int c = 1; c < kParts; ++c)
      if (Object* part = root->GetChild(c))
        if (auto* box = part->GetComponent<BoxCollider>()) box->SetEnabled(false);
  }
  co_await NextFrame();
  for (size_t i = 0; i < stickmans.size() && i < forces.size(); ++i) {
    Object* root = stickmans[i].Get();
    if (!root) continue;
    for (int c = 0; c < kParts; ++c)
      if (RigidBody* rb = BodyOf(*root, c)) {
        rb->SetLinearDrag(kReleaseDrag);
        rb->SetAngularDrag(kReleaseDrag);
        // A part that moved at (2, -4) when Run read it leaves at (3, -6).
        rb->SetVelocity(forces[i][static_cast<size_t>(c)] * kReleaseSpeed);
      }
  }
  World& w = world();
  w.SetTimeSettings(PlayTime::kScale, PlayTime::kFixedStep);
  // Run appends to this list without clearing it, so it has to be empty before the next attack.
  stickmans.clear();
  SetWalls(true);
  object().SetPosition(kParked);
  attacking = false;
  StartRoutine(MoveCamera(originPosCamera, originSizeCamera));
  if (Object* btn = btn_CircularSaw.Get()) btn->SetActive(true);
  PlaySound(false);
}

Routine CircularSaw::Move() {
  for (int i = 0; i < kMoveFrames; ++i) {
    co_await EndOfFrame();
    // 108 steps of 0.088 make 9.504 units, so a single Move takes the saw from 5 units right of
    // the stickman to about 4.5 left of it.
    object().SetPosition(object().Position() - Vec3{kMoveStep, 0, 0});
  }
}

Routine CircularSaw::MoveCamera(Vec3 pos, float size) {
  Camera* cam = Camera::Main(world());
  if (!cam) co_return;
  Handle<Camera> camera = cam->HandleOf<Camera>();
  const Vec3 start = cam->object().Position();
  const Vec2 step = Vec2{start.x - pos.x, start.y - pos.y} / 10;
  const float sizeStep = (cam->orthographicSize - size) / 10;
  for (int i = 0; i < kCameraSteps; ++i) {
    Camera* c = camera.Get();
    if (!c) co_return;
    // The curve scales steps of a tenth of the way. With a curve of constant 1, a size going from
    // 12.8 to 2.8 loses 1 a frame and stands at 3.8 after nine frames; the exact landing below
    // covers the rest, whatever the curve adds up to.
    const float ease = curve.Evaluate(static_cast<float>(i));
    const Vec3 p = c->object().Position();
    c->object().SetPosition(Vec3{p.x - step.x * ease, p.y - step.y * ease, p.z});
    c->orthographicSize -= sizeStep * ease;
    co_await EndOfFrame();
  }
  if (Camera* c = camera.Get()) {
    c->object().SetPosition(pos);
    c->orthographicSize = size;
  }
}

Routine CircularSaw::SetText() {
  co_await NextFrame();
  if (RoundListener* listener = RoundListener::Find(world()))
    listener->SawMessage(Language::Pick("Need Stickman!", "Нужны Стикмены!"));
  co_await WaitSeconds(kMessageTime);
  if (RoundListener* listener = RoundListener::Find(world())) listener->SawStockChanged();
}

void CircularSaw::Update() {
  if (!attacking) return;
  // At -24 degrees a frame the disk makes a full turn in 15 frames.
  if (Object* d = disk.Get()) d->SetLocalRotation(d->LocalRotation() + spinPerFrame);
}

}  // namespace hm
