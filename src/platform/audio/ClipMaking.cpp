/*
 * Drives a clip-making coroutine from pause to pause and takes the result out of its promise.
 */
#include "platform/audio/ClipMaking.h"

#include "platform/core/Log.h"

namespace hm {

void ClipMaking::promise_type::unhandled_exception() noexcept {
  Warn("audio: a sound could not be made");
  clip = nullptr;
}

// `make` moves into the coroutine frame, so it lives until the first Step.
ClipMaking ClipMaking::Whole(std::function<std::shared_ptr<const AudioClip>()> make) { co_return make(); }

bool ClipMaking::Step() {
  if (Done()) return true;
  h_.resume();
  return h_.done();
}

std::shared_ptr<const AudioClip> ClipMaking::Finish() {
  while (!Step()) {
  }
  return h_ ? std::move(h_.promise().clip) : nullptr;
}

}  // namespace hm
