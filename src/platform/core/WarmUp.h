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
/// first frame among them), nor in a frame over its budget, nor after another slice where it would
/// not end inside the budget: each job's slices are timed, the latest standing for the next.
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

  /// Seconds a frame may take, from its input on, with its slices: a frame's first slice starts
  /// while the frame is under it, a later one only where its job's latest slice would end
  /// inside it. Under 4 ms, so that warming up costs a frame at most a quarter of 60 Hz unless
  /// one slice is longer by itself. A job's first slice is guessed as long as the longest
  /// slice run so far.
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
