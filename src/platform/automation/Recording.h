#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Input.h"

namespace hm {

/// One frame of a recorded session: its time step and the input queued for it.
struct RecordedFrame {
  /// Real seconds the frame advanced, as handed to World::RunFrame.
  float dt = 0;
  std::vector<Input::Event> input;
  /// The screen's size in pixels from this frame on; 0 x 0 when it did not change.
  int width = 0;
  int height = 0;
  bool operator==(const RecordedFrame&) const = default;
};

/// A session written down so that it plays again exactly: how it started (the host's own
/// fields: seed, screen, store...) and then every frame's time step and input events.
///
/// The file is JSON Lines: first {"hackmireRecording": 1, "start": {...}}, then one line a frame,
/// {"dt": S, "input": [EVENT...], "size": [W, H]} ("input" and "size" only when there are any),
/// and last {"end": FRAMES}. An event is ["down", X, Y], ["move", X, Y], ["up"], ["touch", ID, X,
/// Y], ["touchMove", ID, X, Y], ["lift", ID], ["key", NAME], ["releaseAll"] or ["focusLost"].
/// Floats are written so that they read back to the same bits.
class Recording {
 public:
  static constexpr int kFormat = 1;
  /// Largest recording read: about a day of busy play.
  static constexpr size_t kMaxFileBytes = size_t{1} << 30;
  /// Longest time step taken, seconds: a stalled window is not an hour long.
  static constexpr float kMaxStep = 3600;
  /// Most events one frame may hold, and the longest key name.
  static constexpr size_t kMaxEventsPerFrame = 10000;
  static constexpr size_t kMaxKeyName = 64;

  /// Reads a whole recording. False, with one line ("path:LINE: what") and the recording
  /// unchanged, for anything but a complete, well-formed file: the last line missing (cut
  /// short), a frame count that differs from it, a bad number or event, a file that is not
  /// regular or is over kMaxFileBytes.
  bool Load(const std::string& path, std::string& error);

  /// The host's start fields, as written.
  const nlohmann::json& Start() const { return start_; }
  const std::vector<RecordedFrame>& Frames() const { return frames_; }

 private:
  nlohmann::json start_;
  std::vector<RecordedFrame> frames_;
};

/// Writes a recording as the session runs, a line a frame, so that a long session never
/// gathers in memory.
class RecordingWriter {
 public:
  RecordingWriter() = default;
  ~RecordingWriter();
  RecordingWriter(const RecordingWriter&) = delete;
  RecordingWriter& operator=(const RecordingWriter&) = delete;

  /// Creates the file and writes the start line; false with one line naming the file.
  bool Open(const std::string& path, const nlohmann::json& start, std::string& error);
  /// Adds a frame. A failed write is logged once; nothing more is written and Finish fails.
  void AddFrame(const RecordedFrame& frame);
  /// Writes the last line and closes the file; false with one line when any write failed.
  bool Finish(std::string& error);
  bool IsOpen() const { return out_ != nullptr; }

 private:
  bool Put(const nlohmann::json& line);
  bool Failed(const char* what);
  std::FILE* out_ = nullptr;
  std::string path_;
  long long frames_ = 0;
  bool failed_ = false;
};

}  // namespace hm
