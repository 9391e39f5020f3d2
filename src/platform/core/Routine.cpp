#include "platform/core/Routine.h"

#include <cstdio>
#include <string>

#include "platform/core/RoutineEntry.h"
#include "platform/core/World.h"
#include "platform/core/Log.h"

namespace hm {
namespace detail {

RoutineEntry*& Running() {
  static RoutineEntry* running = nullptr;
  return running;
}

uint64_t& WaitSequence() {
  static uint64_t seq = 0;
  return seq;
}

RoutineEntry* CurrentRoutineEntry() { return Running(); }

namespace {
RoutineEntry* BeginWait(coro::coroutine_handle<> h, WaitKind kind) {
  RoutineEntry* e = Running();
  if (!e) return nullptr;
  e->resumePoint = h;
  e->wait = kind;
  e->seq = ++WaitSequence();
  return e;
}
std::string Describe(const std::exception_ptr& exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception of no standard type";
  }
}
}  // namespace

}  // namespace detail

void Routine::promise_type::unhandled_exception() {
  exception = std::current_exception();
  if (continuation) return;  // the awaiting routine rethrows it and ends the same way
  const detail::RoutineEntry* e = detail::Running();
  const std::string owner = e && e->ownerRaw ? e->ownerRaw->object().name : "?";
  Warn("routine on \"%s\": ended by an exception: %s", owner.c_str(),
       detail::Describe(exception).c_str());
}

void Routine::promise_type::FinalAwaiter::await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  p.finished = true;
  detail::RoutineEntry* e = detail::Running();
  if (p.continuation) {
    if (e) e->innermost = p.parent;
    // A child that ends while its parent is still starting it returns there;
    // one that ends after a wait resumes its parent itself. The parent may
    // destroy this frame before resume() returns, so nothing touches it after.
    if (!p.startingInline) p.continuation.resume();
    return;
  }
  if (e) e->done = true;
}

bool Routine::await_suspend(coro::coroutine_handle<> parent) noexcept {
  promise_type& child = h_.promise();
  child.continuation = parent;
  if (detail::RoutineEntry* e = detail::Running()) {
    child.parent = e->innermost;
    e->innermost = &child;
  }
  child.startingInline = true;
  h_.resume();
  child.startingInline = false;
  // Ended at once: the parent goes on without suspending.
  return !child.finished;
}

void WaitSeconds::await_suspend(coro::coroutine_handle<> h) {
  if (auto* e = detail::BeginWait(h, seconds > 0 ? WaitKind::Seconds : WaitKind::NextFrame)) {
    World& w = World::Current();
    e->resumeAt = w.time.time + seconds;
    e->frame = w.time.WaitOrigin();
  }
}

void WaitRealSeconds::await_suspend(coro::coroutine_handle<> h) {
  if (auto* e = detail::BeginWait(h, seconds > 0 ? WaitKind::RealSeconds : WaitKind::NextFrame)) {
    World& w = World::Current();
    e->resumeAt = w.time.unscaledTime + seconds;
    e->frame = w.time.WaitOrigin();
  }
}

void NextFrame::await_suspend(coro::coroutine_handle<> h) {
  if (auto* e = detail::BeginWait(h, WaitKind::NextFrame)) e->frame = World::Current().time.WaitOrigin();
}

void EndOfFrame::await_suspend(coro::coroutine_handle<> h) { detail::BeginWait(h, WaitKind::EndOfFrame); }

void NextPhysicsStep::await_suspend(coro::coroutine_handle<> h) { detail::BeginWait(h, WaitKind::PhysicsStep); }

void WaitUntil::await_suspend(coro::coroutine_handle<> h) {
  auto* e = detail::BeginWait(h, WaitKind::Until);
  if (!e) return;
  // The condition runs between frames, outside the routine: what it throws is kept for the
  // routine, which resumes at once and rethrows it.
  e->condition = [e, condition = std::move(condition)] {
    try {
      return !condition || condition();
    } catch (...) {
      e->conditionFailed = std::current_exception();
      return true;
    }
  };
}

void WaitUntil::await_resume() const {
  detail::RoutineEntry* e = detail::Running();
  if (e && e->conditionFailed) std::rethrow_exception(std::exchange(e->conditionFailed, nullptr));
}

}  // namespace hm
