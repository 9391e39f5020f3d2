// The world's routines: started eagerly up to their first wait, resumed at the frame's moments
// they wait for, dropped with their owner, and their entries kept for reuse.
#include "platform/core/World.h"

#include "platform/core/RoutineEntry.h"

namespace hm {

RoutineId World::StartRoutine(Component& owner, Routine routine) {
  if (!routine.Valid()) return 0;
  owner.startedRoutines_ = true;
  std::unique_ptr<detail::RoutineEntry> e;
  if (spareRoutines_.empty()) {
    e = std::make_unique<detail::RoutineEntry>();
  } else {
    e = std::move(spareRoutines_.back());
    spareRoutines_.pop_back();
  }
  e->id = nextRoutineId_++;
  e->owner = owner.WeakSelf();
  e->ownerRaw = &owner;
  e->top = routine.Release();
  e->resumePoint = e->top;
  e->innermost = &e->top.promise();
  detail::RoutineEntry& ref = *e;
  routines_.push_back(std::move(e));
  ResumeEntry(ref);
  RoutineId id = ref.id;
  if (ref.done || ref.dead) DisposeEntry(ref);
  return id;
}

void World::DisposeEntry(detail::RoutineEntry& e) {
  if (e.running) return;
  if (e.top) {
    e.top.destroy();
    e.top = {};
  }
  e.dead = true;
}

void World::StopRoutine(RoutineId id) {
  for (auto& e : routines_)
    if (e->id == id) {
      e->dead = true;
      DisposeEntry(*e);
    }
}

void World::StopRoutinesOf(const Component* owner) {
  // Called for every component of every destroyed object: a walk over all routines for each
  // made destroying a stickman cost in proportion to everything else alive.
  if (!owner || !owner->startedRoutines_) return;
  for (auto& e : routines_)
    if (e->ownerRaw == owner && !e->dead) {
      e->dead = true;
      DisposeEntry(*e);
    }
}

size_t World::LiveRoutineCount() const {
  size_t n = 0;
  for (auto& e : routines_)
    if (!e->dead && !e->done) ++n;
  return n;
}

namespace {
bool CodeGone(const Routine::promise_type* p) {
  if (!p || !p->hasCode) return false;
  auto code = p->code.lock();
  return !code || code->IsDestroyed();
}
}  // namespace

void World::ResumeEntry(detail::RoutineEntry& e) {
  if (e.dead || e.done) return;
  auto owner = e.owner.lock();
  if (!owner || !owner->IsActiveAndEnabled() || CodeGone(&e.top.promise()) || CodeGone(e.innermost)) {
    e.dead = true;
    DisposeEntry(e);
    return;
  }
  detail::RoutineEntry* previous = detail::Running();
  detail::Running() = &e;
  e.wait = WaitKind::None;
  e.condition = nullptr;
  e.running = true;
  e.resumePoint.resume();
  e.running = false;
  detail::Running() = previous;
  if (e.done || e.dead) DisposeEntry(e);
}

void World::ResumeWaiting(WaitKind kind) {
  uint64_t passStart = detail::WaitSequence();
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    detail::RoutineEntry& e = *routines_[i];
    if (e.dead || e.done || e.seq > passStart) continue;
    bool ready = false;
    if (kind == WaitKind::NextFrame) {
      switch (e.wait) {
        case WaitKind::NextFrame: ready = e.frame < time.frameCount; break;
        case WaitKind::Seconds: ready = time.time >= e.resumeAt; break;
        case WaitKind::RealSeconds: ready = time.unscaledTime >= e.resumeAt; break;
        case WaitKind::Until: ready = !e.condition || e.condition(); break;
        default: break;
      }
    } else {
      ready = e.wait == kind;
    }
    if (ready) ResumeEntry(e);
  }
}

void World::CollectFinishedRoutines() {
  // Finished entries are kept for the next routines rather than freed.
  size_t kept = 0;
  for (size_t i = 0; i < routines_.size(); ++i) {
    std::unique_ptr<detail::RoutineEntry>& e = routines_[i];
    if ((e->dead || e->done) && !e->running && !e->top) {
      *e = detail::RoutineEntry{};
      spareRoutines_.push_back(std::move(e));
    } else {
      if (i != kept) routines_[kept] = std::move(e);
      ++kept;
    }
  }
  routines_.resize(kept);
}

}  // namespace hm
