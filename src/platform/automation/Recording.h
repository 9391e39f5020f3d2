#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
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

/// The lines of a recording, from a file or from memory, each read only up to a limit.
class LineSource {
 public:
  explicit LineSource(std::FILE* file);
  explicit LineSource(std::string_view text);
  /// Line: a line and its newline. LastLine: a line without one, at the end. TooLong: a
  /// line over the limit, not read further. End: nothing more. Failed: the file could not be read.
  enum class Got { Line, LastLine, TooLong, End, Failed };
  Got Next(std::string& line, size_t limit);
  /// Back to the first line.
  void Rewind();

 private:
  std::FILE* file_ = nullptr;
  std::string_view text_;
  size_t at_ = 0;  ///< in text_
  std::vector<char> buffer_;
  size_t pos_ = 0, got_ = 0;  ///< in buffer_
  bool done_ = false;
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
  /// Longest line read, bytes: a frame of kMaxEventsPerFrame events, each of them a key of the
  /// longest name with every byte escaped, fits; so does the start of any career's store.
  static constexpr size_t kMaxLineBytes = size_t{4} << 20;
  /// Deepest nesting of a line (a frame's events are three levels down), and most values
  /// (numbers, texts, keys, lists) on one: a frame of kMaxEventsPerFrame events holds fewer.
  static constexpr size_t kMaxDepth = 32;
  static constexpr size_t kMaxLineValues = 100000;

  /// Reads a whole recording. False, with one line ("path:LINE: what") and the recording
  /// unchanged, for anything but a complete, well-formed file: the last line missing (cut
  /// short), a frame count that differs from it, a bad number or event, a file that is not
  /// regular or is over kMaxFileBytes.
  bool Load(const std::string& path, std::string& error);
  /// As Load, from text in memory; name stands for the path in the message.
  bool Parse(std::string_view text, const std::string& name, std::string& error);

  /// The host's start fields, as written.
  const nlohmann::json& Start() const { return start_; }
  const std::vector<RecordedFrame>& Frames() const { return frames_; }

 private:
  bool Read(LineSource&& source, const std::string& name, std::string& error);
  /// One pass over the lines: checks them all, and keeps the start and the frames where given.
  static bool ReadLines(LineSource& source, const std::string& name, nlohmann::json* start,
                        std::vector<RecordedFrame>* frames, std::string& error);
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
