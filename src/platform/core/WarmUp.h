#pragma once
#include <cstddef>
#include <deque>
#include <functional>

#include "platform/core/World.h"

namespace hm {

/// Work done ahead of need, a slice at a time at the end of frames: pictures painted and sounds
/// made while a menu waits, so that the scene that uses them loads without a stalled frame.
/// Whatever needs a thing before its slices ran makes it at once (slower, never wrong); its
/// slices then find it made and end at once. No slice runs in a frame that loaded a scene (the
/// first frame among them), nor one the frame has no room left for: each job's slices are timed,
/// and a slice starts only if its job's latest slice would still end inside the frame's budget.
class WarmUp final : public System {
 public:
  /// One piece of work: does a bounded stretch (a few milliseconds at most) and returns true
  /// when the job is done, false to be called again in a later slice.
  using Slice = std::function<bool()>;

  /// The world's queue, made on first use.
  static WarmUp& Of(World& world);

  /// Queues a job behind those already queued.
  void Add(Slice slice);
  /// Jobs not finished yet.
  size_t Pending() const { return jobs_.size(); }
  /// Slices run at the end of the latest frame.
  int SlicesLastFrame() const { return slicesLastFrame_; }
  /// Runs every job to its end now.
  void Finish();

  /// Seconds a frame may take, from its input on, with its slices: a slice starts only where
  /// its job's latest slice would end inside it. Under 4 ms, so that warming up never costs a
  /// frame more than a quarter of 60 Hz. A job's first slice is guessed as long as the longest
  /// slice run so far; one longer than the budget runs first in a frame, and alone.
  double budget = 0.0035;
  /// A frame with no room for its next slice still runs one after this many such frames in a
  /// row, so that a slow machine warms up too, only more slowly.
  int starvedFrames = 30;
  /// Seconds on a steady clock; a test gives its own to count slices instead of timing them.
  std::function<double()> clock;

  void AfterInput() override;
  void BeforeSceneUnload() override { loadedScene_ = true; }
  void AfterFrame() override;

 private:
  double Now() const;

  struct Job {
    Slice slice;
    /// Seconds of this job's latest slice, or a guess before its first.
    double expected = 0;
    bool timed = false;
  };

  /// Runs the first job's next slice and times it; returns when it ended.
  double RunFront(double start);

  std::deque<Job> jobs_;
  double longestSlice_ = 0;
  double frameStart_ = 0;
  bool loadedScene_ = false;
  int slicesLastFrame_ = 0;
  int starved_ = 0;
};

}  // namespace hm
