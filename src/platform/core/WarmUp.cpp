#include "platform/core/WarmUp.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace hm {

namespace {
/// A later slice starts only where a quarter more than its job's latest slice still fits: slices
/// of one job vary by about that much.
constexpr double kRoom = 1.25;
}  // namespace

WarmUp& WarmUp::Of(World& world) {
  if (auto* s = world.GetSystem<WarmUp>()) return *s;
  return world.AddSystem<WarmUp>();
}

void WarmUp::Add(Slice slice) {
  if (slice) jobs_.push_back(Job{std::move(slice)});
}

void WarmUp::Finish() {
  while (!jobs_.empty()) {
    // Taken off first: a job may queue others.
    Slice job = std::move(jobs_.front().slice);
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

double WarmUp::RunFront(double start) {
  ++slicesLastFrame_;
  // A deque keeps the reference valid while the slice queues more jobs behind it.
  Job& job = jobs_.front();
  const bool done = job.slice();
  const double end = Now();
  job.expected = end - start;
  longestSlice_ = std::max(longestSlice_, job.expected);
  job.timed = true;
  if (done) jobs_.pop_front();
  return end;
}

void WarmUp::AfterFrame() {
  slicesLastFrame_ = 0;
  if (std::exchange(loadedScene_, false) || jobs_.empty()) return;
  double now = Now();
  while (!jobs_.empty()) {
    Job& next = jobs_.front();
    if (!next.timed) next.expected = longestSlice_;
    const double left = budget - (now - frameStart_);
    // The first slice needs only a frame under its budget: one that would wait for a frame
    // with room for it would wait for ever where every frame is drawn. After it, a slice must
    // fit in what is left, so one longer than the budget always runs first, and alone.
    if (slicesLastFrame_ == 0 ? left <= 0 : next.expected * kRoom > left) break;
    now = RunFront(now);
  }
  if (slicesLastFrame_ > 0) {
    starved_ = 0;
  } else if (++starved_ >= starvedFrames) {
    starved_ = 0;
    RunFront(now);
  }
}

}  // namespace hm
