#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "platform/audio/AudioClip.h"
#include "platform/core/Coro.h"

namespace hm {

/// A clip synthesised a stretch at a time: the maker is a coroutine that pauses with
/// `co_await ClipMaking::Pause{}` between stretches and ends with `co_return clip;`, so that a
/// long sound can be made across frames; Finish makes what is left at once, the same samples
/// either way. Move-only; nothing runs until the first Step or Finish.
class ClipMaking {
 public:
  struct Pause {};
  struct promise_type {
    std::shared_ptr<const AudioClip> clip;
    ClipMaking get_return_object() { return ClipMaking(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    coro::suspend_always await_transform(Pause) noexcept { return {}; }
    void return_value(std::shared_ptr<const AudioClip> made) { clip = std::move(made); }
    /// A maker that throws (out of memory) ends with no clip, logged, instead of the process.
    void unhandled_exception() noexcept;
  };
  using Handle = coro::coroutine_handle<promise_type>;

  ClipMaking() = default;
  ClipMaking(ClipMaking&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  ClipMaking& operator=(ClipMaking&& o) noexcept {
    if (this != &o) {
      Destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ClipMaking(const ClipMaking&) = delete;
  ClipMaking& operator=(const ClipMaking&) = delete;
  ~ClipMaking() { Destroy(); }

  /// A making of one stretch: the whole clip from an ordinary function.
  static ClipMaking Whole(std::function<std::shared_ptr<const AudioClip>()> make);

  /// Makes up to the maker's next pause; true once the clip is made (at once for an empty one).
  bool Step();
  bool Done() const { return !h_ || h_.done(); }
  /// Makes whatever is left and hands the clip over (null if the maker failed or the clip was
  /// already taken).
  std::shared_ptr<const AudioClip> Finish();

 private:
  explicit ClipMaking(Handle h) : h_(h) {}
  void Destroy() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

}  // namespace hm
