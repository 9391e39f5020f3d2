/*
 * Drives a painter coroutine: Step resumes it up to its next pause, and Finish repeats Step, then
 * moves the picture out of the promise.
 */
#include "platform/gfx/Painting.h"
#include "platform/core/Log.h"

#include <cstdio>

namespace hm {

void Painting::promise_type::unhandled_exception() noexcept {
  Warn("gfx: a picture could not be painted");
  picture = Image();
}

Painting Painting::Whole(std::function<Image()> paint) { co_return paint(); }

bool Painting::Step() {
  if (Done()) return true;
  h_.resume();
  return h_.done();
}

Image Painting::Finish() {
  while (!Step()) {
  }
  return h_ ? std::move(h_.promise().picture) : Image();
}

}  // namespace hm
