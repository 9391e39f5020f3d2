#include "platform/core/WarmUp.h"

#include <chrono>
#include <utility>

namespace hm {

WarmUp& WarmUp::Of(World& world) {
  if (auto* s = world.GetSystem<WarmUp>()) return *s;
  return world.AddSystem<WarmUp>();
}

void WarmUp::Add(Slice slice) {
  if (slice) jobs_.push_back(std::move(slice));
}

void WarmUp::Finish() {
  while (!jobs_.empty()) {
    // Taken off first: a job may queue others.
    Slice job = std::move(jobs_.front());
    jobs_.pop_front();
    while (!job()) {
    }
  }
}

double WarmUp::Now() const {
  if (clock) return clock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void WarmUp::AfterInput() { frameStart_ = Now(); }

void WarmUp::AfterFrame() {
  slicesLastFrame_ = 0;
  if (std::exchange(loadedScene_, false) || jobs_.empty()) return;
  if (Now() - frameStart_ >= budget && ++starved_ < starvedFrames) return;
  starved_ = 0;
  do {
    ++slicesLastFrame_;
    // A deque keeps the reference valid while the slice queues more jobs behind it.
    if (jobs_.front()()) jobs_.pop_front();
  } while (!jobs_.empty() && Now() - frameStart_ < budget);
}

}  // namespace hm
