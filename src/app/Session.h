#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "app/SessionStart.h"
#include "platform/automation/Recording.h"

namespace hm {

class Input;
class PrefStore;
struct Options;

/// The --record and --replay side of a run, asked by App at each stage. A recording keeps the
/// session's start (SessionStart) and every frame's time step and input; a replay sets the same
/// start up, store in memory included, and feeds the frames back in place of the player, so the
/// session ends in the state it ended in live.
class Session {
 public:
  /// --replay: reads the recording and puts its start into the options and the configuration.
  /// False with one line for a bad or cut-short recording, or for an option that the recording
  /// decides itself; the run then stops before its first frame with exit code 2.
  bool LoadReplay(Options& options, std::string& error);
  bool IsReplaying() const { return replaying_; }
  bool IsRecording() const { return writer_.IsOpen(); }

  /// The waves' seed: a replay's, a chosen --seed, or a fresh one from the clock for a recording
  /// without --seed; none otherwise, and the waves seed themselves.
  std::optional<uint64_t> WaveSeed(const Options& options);
  /// A replay's store: in memory, holding the recorded values.
  void OpenReplayStore(PrefStore& store) const;
  /// Notes the store's values before the first frame, for the recording.
  void NoteStore(const PrefStore& store);
  /// --record: creates the file and writes the start. False with one line when it cannot.
  bool StartRecording(const Options& options, int scene, int width, int height, std::string& error);

  /// A replay's frame: queues its input and gives its time step; none past the last frame.
  std::optional<float> FeedFrame(int frame, Input& input);
  /// A recorded frame: its time step, the input queued for it, and the screen's size.
  void RecordFrame(float dt, const Input& input, int width, int height);
  /// Ends the recording; false with one line when it is incomplete.
  bool Finish(std::string& error);

 private:
  Recording replay_;
  SessionStart start_;
  bool replaying_ = false;
  RecordingWriter writer_;
  std::map<std::string, PrefStore::Value> store_;
  int width_ = 0, height_ = 0;  ///< the screen's size as last recorded
};

}  // namespace hm
