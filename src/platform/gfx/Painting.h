#pragma once
#include <functional>
#include <utility>

#include "platform/core/Coro.h"
#include "platform/gfx/Image.h"

namespace hm {

/// A picture painted a stretch at a time: the painter is a coroutine that pauses with
/// `co_await Painting::Pause{}` between strokes and ends with `co_return picture;`. A large
/// picture can then be made a stretch per frame instead of stalling one frame, and Finish()
/// paints what is left at once, the same pixels either way. Move-only; nothing runs until
/// the first Step or Finish.
class Painting {
 public:
  struct Pause {};
  struct promise_type {
    Image picture;
    Painting get_return_object() { return Painting(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    coro::suspend_always await_transform(Pause) noexcept { return {}; }
    void return_value(Image image) { picture = std::move(image); }
    /// A painter that throws (out of memory) ends with no picture, logged, instead of the process.
    void unhandled_exception() noexcept;
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Painting() = default;
  Painting(Painting&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Painting& operator=(Painting&& o) noexcept {
    if (this != &o) {
      Destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Painting(const Painting&) = delete;
  Painting& operator=(const Painting&) = delete;
  ~Painting() { Destroy(); }

  /// A painting of one stretch: the whole picture from an ordinary painter function.
  static Painting Whole(std::function<Image()> paint);

  /// Paints up to the painter's next pause; true once the picture is done (at once for an
  /// empty Painting).
  bool Step();
  bool Done() const { return !h_ || h_.done(); }
  /// Paints whatever is left and hands the picture over (empty if the painter failed or the
  /// picture was already taken).
  Image Finish();

 private:
  explicit Painting(Handle h) : h_(h) {}
  void Destroy() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

/// Image::Blur's box blur of `image`, a band of its lines at a time.
Painting BlurPainting(Image image, int radius, int passes = 3);

}  // namespace hm
