#include "round/Spawner.h"

#include "platform/core/StartValues.h"
#include "platform/core/World.h"
#include "round/FirstRound.h"

namespace hm {

bool Spawner::pause = false;
bool Spawner::notBlueStickman = true;

namespace {

constexpr int kRotationSteps = 18;     ///< launches turn by 20 degrees times a draw in 0..17
constexpr float kRotationStep = 20.0f;
constexpr int kGhostDraws = 38;        ///< a draw in 0..37 ...
constexpr int kLastGhostDraw = 7;      ///< ... of 7 or less launches a ghost
constexpr int kBlueDraws = 11;         ///< a draw in 0..10 ...
constexpr int kFirstBlueDraw = 9;      ///< ... of 9 or more adds a blue stickman

const bool registered = ResetToStartValues(Spawner::pause, Spawner::notBlueStickman);

}  // namespace

void Spawner::Disable() { object().SetActive(false); }

void Spawner::Start() { StartRoutine(Begin()); }

Routine Spawner::Begin() {
  notBlueStickman = true;
  pause = false;
  co_await WaitSeconds(static_cast<float>(delay));
  // A fresh career's first game opens with its lesson; the round starts after it, on its own
  // timings. A lesson skipped at once has ended by now and leaves them as they always were.
  if (FirstRound::running) {
    while (FirstRound::running) co_await NextFrame();
    co_await WaitSeconds(static_cast<float>(delay));
  }
  StartRoutine(Spawn());
  StartRoutine(LimitManager());
}

Routine Spawner::Spawn() {
  World& w = world();
  degress = static_cast<int32_t>(kRotationStep) * w.random.Range(0, kRotationSteps);
  if (!pause) {
    const Handle<Object>& which = w.random.Range(0, kGhostDraws) > kLastGhostDraw ? stickman : stickmanGhost;
    if (Object* t = which.Get()) w.Instantiate(*t, object().Position(), static_cast<float>(degress));
  }
  co_await WaitSeconds(static_cast<float>(w.random.Range(lowDelay, limitDelay)));
  StartRoutine(Spawn());
}

Routine Spawner::LimitManager() {
  co_await WaitSeconds(kRampPeriod);
  World& w = world();
  if (notBlueStickman && w.random.Range(0, kBlueDraws) >= kFirstBlueDraw)
    if (Object* t = stickmanPresageWave.Get())
      w.Instantiate(*t, object().Position() + Vec3{0, kBlueLift, 0}, static_cast<float>(degress));
  if (limitDelay < kLimitFloor + 1) {
    lowDelay = 1;
  } else {
    --limitDelay;
    if (limitDelay <= kQuickLimit) lowDelay = 1;
  }
  StartRoutine(LimitManager());
}

}  // namespace hm
