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
/// first frame among them), nor once the frame has taken its budget.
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

  /// Seconds a frame may have taken, from its input on, for another slice to start: the slice
  /// that crosses it still ends. A third of a frame at 60 Hz: even with the longest slice the frame stays well inside it.
  double budget = 0.006;
  /// A frame that is over the budget by itself still runs one slice after this many such
  /// frames in a row, so that a slow machine warms up too, only more slowly.
  int starvedFrames = 30;
  /// Seconds on a steady clock; a test gives its own to count slices instead of timing them.
  std::function<double()> clock;

  void AfterInput() override;
  void BeforeSceneUnload() override { loadedScene_ = true; }
  void AfterFrame() override;

 private:
  double Now() const;

  std::deque<Slice> jobs_;
  double frameStart_ = 0;
  bool loadedScene_ = false;
  int slicesLastFrame_ = 0;
  int starved_ = 0;
};

}  // namespace hm
