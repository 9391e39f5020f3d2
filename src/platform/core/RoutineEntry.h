#pragma once
#include <exception>
#include <functional>
#include <memory>

#include "platform/core/Routine.h"

namespace hm::detail {

/// The scheduler's record of one started routine.
struct RoutineEntry {
  RoutineId id = 0;
  std::weak_ptr<Component> owner;
  const Component* ownerRaw = nullptr;
  Routine::Handle top;
  coro::coroutine_handle<> resumePoint;
  Routine::promise_type* innermost = nullptr;
  WaitKind wait = WaitKind::None;
  double resumeAt = 0;
  int64_t frame = 0;
  uint64_t seq = 0;  ///< when the wait began; a pass takes only waits older than itself
  std::function<bool()> condition;
  std::exception_ptr conditionFailed;  ///< thrown by the condition; the routine rethrows it
  bool running = false;
  bool dead = false;
  bool done = false;
};

/// The entry whose routine is running right now, or null.
RoutineEntry*& Running();
/// Grows at every wait; passes compare against it.
uint64_t& WaitSequence();

}  // namespace hm::detail
