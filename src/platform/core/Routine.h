#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/Coro.h"
#include "platform/core/FramePool.h"

namespace hm {

class Component;
class World;

namespace detail {
struct RoutineEntry;
RoutineEntry* CurrentRoutineEntry();
}  // namespace detail

/// A timed routine: a coroutine that a component starts with StartRoutine.
/// A member coroutine of a component remembers that component as the code it
/// runs, and the routine ends for good once that component's object is gone.
class Routine {
 public:
  struct promise_type {
    promise_type() = default;
    template <class Self, class... Args,
              class = std::enable_if_t<std::is_base_of_v<Component, std::remove_cvref_t<Self>>>>
    promise_type(Self& self, Args&...);

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    /// An exception ends the routine, and every routine awaiting it, instead of the process:
    /// the outermost logs one line and the frame goes on.
    void unhandled_exception();
    // Frames come from the FramePool: behaviours restart themselves all the time.
    static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { FramePool::Release(frame, size); }

    std::weak_ptr<Component> code;
    bool hasCode = false;
    coro::coroutine_handle<> continuation;  ///< the routine that awaits this one, if any
    promise_type* parent = nullptr;
    bool finished = false;
    bool startingInline = false;  ///< inside the awaiting routine's await_suspend
    std::exception_ptr exception;  ///< what ended it, rethrown in the awaiting routine
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { Destroy(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool Valid() const { return static_cast<bool>(h_); }
  Handle Release() { return std::exchange(h_, {}); }

  /// Awaiting a routine runs it inside the awaiting one, which resumes after it ends.
  /// No symmetric transfer: a returned handle becomes a forced tail call that
  /// WebAssembly runs only with its tail-call feature, which older phone
  /// browsers lack. The child is resumed here instead, and a child that ends
  /// later hands back to its parent from its final suspend.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  bool await_suspend(coro::coroutine_handle<> parent) noexcept;
  void await_resume() const {
    if (h_ && h_.promise().exception) std::rethrow_exception(h_.promise().exception);
  }

 private:
  void Destroy() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

/// Identifies a started routine, for StopRoutine. 0 is none.
using RoutineId = uint64_t;

/// An asynchronous operation that a routine can await; polled once per frame.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool IsDone() const = 0;
};

// --- waits. Each is used as `co_await WaitSeconds(1.3f);`
enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, PhysicsStep, Until };

struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};

/// Resumes once `seconds` of scaled time have passed; never while the time scale is 0.
struct WaitSeconds : WaitBase {
  explicit WaitSeconds(float s) : seconds(s) {}
  void await_suspend(coro::coroutine_handle<> h);
  float seconds;
};
/// Resumes once `seconds` of real time have passed, whatever the time scale.
struct WaitRealSeconds : WaitBase {
  explicit WaitRealSeconds(float s) : seconds(s) {}
  void await_suspend(coro::coroutine_handle<> h);
  float seconds;
};
/// Resumes in the next frame, after the per-frame hooks.
struct NextFrame : WaitBase {
  void await_suspend(coro::coroutine_handle<> h);
};
/// Resumes after this frame has been drawn, before destroyed objects are removed.
struct EndOfFrame : WaitBase {
  void await_suspend(coro::coroutine_handle<> h);
};
/// Resumes after the next physics step and its contact notifications.
struct NextPhysicsStep : WaitBase {
  void await_suspend(coro::coroutine_handle<> h);
};
/// Resumes in the first frame at which the condition holds (tested once per frame). A condition
/// that throws ends the routine as if the routine had thrown.
struct WaitUntil : WaitBase {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  void await_suspend(coro::coroutine_handle<> h);
  void await_resume() const;
  std::function<bool()> condition;
};
/// Resumes once the operation is done.
inline WaitUntil Await(std::shared_ptr<AsyncOperation> op) {
  return WaitUntil([op = std::move(op)] { return !op || op->IsDone(); });
}

}  // namespace hm
