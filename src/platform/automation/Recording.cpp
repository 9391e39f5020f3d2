/*
 * Turns sessions into JSON Lines and back. Load and Parse both wrap their input in a LineSource
 * and hand it to Read, which runs ReadLines over it twice, first to check and then to keep. Within
 * ReadLines a line passes Bounded, then the JSON parser, then ParseFrame, which calls ParseEvent
 * for its events. RecordingWriter goes the other way: Open puts the start line, AddFrame one line
 * a frame, Finish the count that ReadLines later compares. Both directions take event names from
 * kKinds, so a change there alters both what is written and what is accepted.
 */
#include "platform/automation/Recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/services/OutputFile.h"
#include "platform/core/Log.h"

namespace hm {

namespace {

using Kind = Input::Event::Kind;

/// Event kinds by the names the file uses, and how many numbers follow each name.
struct KindName {
  Kind kind;
  const char* name;
  bool touch;     ///< a finger id follows the name
  bool position;  ///< then X and Y
  bool focus = false;
};

// ReleaseAll has two rows, told apart by focus. The first row is also what NameOf falls back on,
// so its place matters.
constexpr KindName kKinds[] = {
    {Kind::Down, "down", false, true},       {Kind::Move, "move", false, true},
    {Kind::Up, "up", false, false},          {Kind::TouchDown, "touch", true, true},
    {Kind::TouchMove, "touchMove", true, true}, {Kind::TouchUp, "lift", true, false},
    {Kind::Key, "key", false, false},        {Kind::ReleaseAll, "releaseAll", false, false},
    {Kind::ReleaseAll, "focusLost", false, false, true},
};

// For kinds other than ReleaseAll the focus test compares false with false. For ReleaseAll it
// picks the row: an empty name gives "releaseAll", a name such as "focus" gives "focusLost".
const KindName& NameOf(const Input::Event& e) {
  for (const KindName& k : kKinds)
    if (k.kind == e.kind && k.focus == (e.kind == Kind::ReleaseAll && !e.name.empty())) return k;
  return kKinds[0];
}

// The values go in the order ParseEvent reads them: finger id, X, Y, key name. A touch of finger 2
// at 10.5, 20.5 becomes ["touch", 2, 10.5, 20.5].
nlohmann::json EventJson(const Input::Event& e) {
  const KindName& k = NameOf(e);
  nlohmann::json j = nlohmann::json::array({k.name});
  if (k.touch) j.push_back(e.id);
  if (k.position) {
    j.push_back(e.p.x);
    j.push_back(e.p.y);
  }
  if (e.kind == Kind::Key) j.push_back(e.name);
  return j;
}

std::optional<float> Coordinate(const nlohmann::json& j) {
  if (!j.is_number()) return std::nullopt;
  const double value = j.get<double>();
  // Screen pixels of any screen the game opens, with room for a drag off its edge.
  if (!std::isfinite(value) || std::fabs(value) > 1e6) return std::nullopt;
  return static_cast<float>(value);
}

// Looks the name up in kKinds and lets that row say which values must follow. On false, what holds
// the reason and e may be partly filled, so the caller drops it.
bool ParseEvent(const nlohmann::json& j, Input::Event& e, std::string& what) {
  if (!j.is_array() || j.empty() || !j[0].is_string()) {
    what = "an event is an array that starts with its kind";
    return false;
  }
  const std::string kind = j[0].get<std::string>();
  for (const KindName& k : kKinds) {
    if (kind != k.name) continue;
    // The count includes the name itself: "touch" gives 1 + 1 + 2 = 4 elements, and the message
    // then speaks of 3 values. Once it matches, the j[at] reads below stay inside the array.
    const size_t count = 1 + (k.touch ? 1 : 0) + (k.position ? 2 : 0) + (k.kind == Kind::Key ? 1 : 0);
    if (j.size() != count) {
      what = "event " + Quote(kind) + " takes " + std::to_string(count - 1) + " values";
      return false;
    }
    e = Input::Event{k.kind};
    size_t at = 1;
    if (k.touch) {
      // Compared as long long before the cast to int: 3000000000 is refused here instead of
      // turning into another finger's id.
      if (!j[at].is_number_integer() || j[at].get<long long>() < INT32_MIN || j[at].get<long long>() > INT32_MAX) {
        what = "event " + Quote(kind) + ": the finger is a whole number";
        return false;
      }
      e.id = static_cast<int>(j[at++].get<long long>());
    }
    if (k.position) {
      const auto x = Coordinate(j[at]), y = Coordinate(j[at + 1]);
      if (!x || !y) {
        what = "event " + Quote(kind) + ": a position is two finite numbers";
        return false;
      }
      e.p = {*x, *y};
    }
    if (k.kind == Kind::Key) {
      if (!j[at].is_string() || j[at].get<std::string>().empty() || j[at].get<std::string>().size() > Recording::kMaxKeyName) {
        what = "event \"key\": a key name is a text of 1 to " + std::to_string(Recording::kMaxKeyName) + " characters";
        return false;
      }
      e.name = j[at].get<std::string>();
    }
    // "focusLost" carries no value in the file; the name set here is what makes NameOf choose that
    // row again when the event is written.
    if (k.focus) e.name = "focus";
    return true;
  }
  what = "unknown event " + Quote(kind);
  return false;
}

// Events are appended and absent fields leave frame as it was, so the caller passes a fresh
// RecordedFrame. "dt" must be known to exist before the const j["dt"] below, which may not be used
// on a missing key.
bool ParseFrame(const nlohmann::json& j, RecordedFrame& frame, std::string& what) {
  if (!j.is_object() || !j.contains("dt")) {
    what = "a frame is an object with its \"dt\"";
    return false;
  }
  for (auto& [key, value] : j.items())
    if (key != "dt" && key != "input" && key != "size") {
      what = "unknown frame field " + Quote(key);
      return false;
    }
  const nlohmann::json& dt = j["dt"];
  if (!dt.is_number() || !std::isfinite(dt.get<double>()) || dt.get<double>() < 0 || dt.get<double>() > Recording::kMaxStep) {
    what = "\"dt\" is a time step of 0 to " + std::to_string(static_cast<int>(Recording::kMaxStep)) + " seconds";
    return false;
  }
  frame.dt = static_cast<float>(dt.get<double>());
  if (j.contains("input")) {
    const nlohmann::json& input = j["input"];
    if (!input.is_array() || input.size() > Recording::kMaxEventsPerFrame) {
      what = "\"input\" is a list of at most " + std::to_string(Recording::kMaxEventsPerFrame) + " events";
      return false;
    }
    for (const nlohmann::json& event : input) {
      Input::Event e;
      if (!ParseEvent(event, e, what)) return false;
      frame.input.push_back(std::move(e));
    }
  }
  if (j.contains("size")) {
    const nlohmann::json& size = j["size"];
    // Each test guards the next: the length before the indexing, the type before the reading. Zero
    // is refused because 0 x 0 means an unchanged size in RecordedFrame.
    if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() || !size[1].is_number_integer() ||
        size[0].get<long long>() < 1 || size[1].get<long long>() < 1 || size[0].get<long long>() > 65536 ||
        size[1].get<long long>() > 65536) {
      what = "\"size\" is [WIDTH, HEIGHT] in pixels";
      return false;
    }
    frame.width = size[0].get<int>();
    frame.height = size[1].get<int>();
  }
  return true;
}


/// Counts what a line holds as the parser meets it, keeping nothing, and stops at the first
/// level or value too many: the tree a line is then read into is bounded before it is built.
class LineShape : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(); }
  bool key(string_t&) override { return Value(); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

  bool tooDeep = false, tooMany = false;

 private:
  // The count is raised before the test: value number 100000 passes, and the next one returns
  // false, which stops the parser.
  bool Value() {
    tooMany = ++values_ > Recording::kMaxLineValues;
    return !tooMany;
  }
  // A list or object counts as one value besides its depth. {"dt":0.1,"input":[["up"]]} reaches
  // depth 3 and 7 values: three containers, two keys, the number and the text.
  bool Open() {
    tooDeep = ++depth_ > Recording::kMaxDepth;
    return !tooDeep && Value();
  }
  bool Close() {
    --depth_;
    return true;
  }
  size_t depth_ = 0, values_ = 0;
};

/// False, with what, for a line nested deeper or holding more values than any recording's.
/// A line that is no JSON passes: the parse after says so.
bool Bounded(const std::string& row, std::string& what) {
  LineShape shape;
  nlohmann::json::sax_parse(row, &shape, nlohmann::json::input_format_t::json, true);
  if (shape.tooDeep) what = "nested deeper than " + std::to_string(Recording::kMaxDepth) + " levels";
  else if (shape.tooMany) what = "more than " + std::to_string(Recording::kMaxLineValues) + " values on one line";
  else return true;
  return false;
}

}  // namespace

// Both constructors borrow what they read: the file is closed by Load, and the text must outlive
// the source.
LineSource::LineSource(std::FILE* file) : file_(file), buffer_(size_t{1} << 16) {}
LineSource::LineSource(std::string_view text) : text_(text) {}

void LineSource::Rewind() {
  if (file_) std::rewind(file_);
  at_ = pos_ = got_ = 0;
  done_ = false;
}

// Hands out one line without its newline. After LastLine, TooLong or Failed, every further call
// gives End until Rewind.
LineSource::Got LineSource::Next(std::string& line, size_t limit) {
  line.clear();
  if (done_) return Got::End;
  if (!file_) {
    // Text that ends in a newline stops here, with no empty last line after it; "a\nb" gives Line
    // with "a", then LastLine with "b".
    if (at_ >= text_.size()) return Got::End;
    const size_t newline = text_.find('\n', at_);
    const size_t stop = newline == std::string_view::npos ? text_.size() : newline;
    if (stop - at_ > limit) return done_ = true, Got::TooLong;
    line.assign(text_.substr(at_, stop - at_));
    at_ = newline == std::string_view::npos ? text_.size() : newline + 1;
    return newline == std::string_view::npos ? Got::LastLine : Got::Line;
  }
  // Read in pieces, never past the limit: a line of a gigabyte is refused having read a few MB.
  bool any = false;
  while (true) {
    if (pos_ == got_) {
      got_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
      pos_ = 0;
      if (got_ == 0) break;
    }
    any = true;
    const char* from = buffer_.data() + pos_;
    const void* newline = std::memchr(from, '\n', got_ - pos_);
    const size_t take = newline ? static_cast<size_t>(static_cast<const char*>(newline) - from) : got_ - pos_;
    line.append(from, take);
    pos_ += take + (newline ? 1 : 0);
    // Tested after appending, so line may outgrow limit by at most one buffer before it is
    // refused.
    if (line.size() > limit) return done_ = true, Got::TooLong;
    if (newline) return Got::Line;
  }
  done_ = true;
  // fread gives 0 both at the end and on an error; ferror tells the two apart.
  if (std::ferror(file_)) return Got::Failed;
  return any ? Got::LastLine : Got::End;
}

bool Recording::Load(const std::string& path, std::string& error) {
  // A pipe with no writer would hold a plain open until one comes.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open recording " + Quote(path) + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  // Asked of the open descriptor, not the path, so the checks hold for the very file that is read,
  // even if the path is replaced meanwhile.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    error = "recording " + Quote(path) + " is not a regular file";
    return false;
  }
  if (static_cast<uint64_t>(info.st_size) > kMaxFileBytes) {
    close(fd);
    error = "recording " + Quote(path) + " is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
    return false;
  }
  // From here the stream owns fd: fclose closes both, whereas the earlier ways out close fd
  // themselves.
  std::FILE* file = fdopen(fd, "rb");
  if (!file) {
    close(fd);
    error = "cannot open recording " + Quote(path) + ": " + std::strerror(errno);
    return false;
  }
  const bool read = Read(LineSource(file), path, error);
  std::fclose(file);
  return read;
}

bool Recording::Parse(std::string_view text, const std::string& name, std::string& error) {
  return Read(LineSource(text), name, error);
}

// start_ and frames_ are replaced only after both passes succeed, so a failed read keeps the
// earlier recording. The second pass can still fail, for example when the file changed in between.
bool Recording::Read(LineSource&& source, const std::string& name, std::string& error) {
  // Looked through once without keeping anything, so that a bad line at the end of a long
  // file costs no memory; only a whole, good file is read again and kept.
  if (!ReadLines(source, name, nullptr, nullptr, error)) return false;
  source.Rewind();
  nlohmann::json start;
  std::vector<RecordedFrame> frames;
  if (!ReadLines(source, name, &start, &frames, error)) return false;
  start_ = std::move(start);
  frames_ = std::move(frames);
  return true;
}

// Holds the lines to a fixed order: start line, frames, "end" line, then nothing. With null start
// and frames each frame is checked and dropped, so memory does not grow with the length of the
// recording.
bool Recording::ReadLines(LineSource& source, const std::string& name, nlohmann::json* start,
                          std::vector<RecordedFrame>* frames, std::string& error) {
  std::optional<long long> end;
  long long frameCount = 0;
  long long line = 0;
  auto fail = [&](const std::string& what) {
    error = name + ":" + std::to_string(line) + ": " + what;
    return false;
  };
  std::string row;
  while (true) {
    const LineSource::Got got = source.Next(row, kMaxLineBytes);
    if (got == LineSource::Got::End) break;
    ++line;
    if (got == LineSource::Got::Failed) return fail(std::string("cannot read: ") + std::strerror(errno));
    if (got == LineSource::Got::TooLong)
      return fail("longer than any line of a recording (" + std::to_string(kMaxLineBytes >> 20) + " MB)");
    // Even an empty line counts: a second newline after the "end" line makes the recording bad.
    if (end) return fail("nothing may follow the \"end\" line");
    std::string what;
    if (!Bounded(row, what)) return fail(what);
    try {
      // With exceptions off, bad JSON comes back as a discarded value. If the line also lacks its
      // newline, it is reported as a cut-off file rather than a malformed line.
      const nlohmann::json j = nlohmann::json::parse(row, nullptr, false);
      if (j.is_discarded()) return fail(got == LineSource::Got::LastLine ? "cut short" : "not a JSON line");
      if (line == 1) {
        const auto format = j.is_object() ? j.find("hackmireRecording") : j.end();
        if (!j.is_object() || format == j.end() || !format->is_number_integer() || *format != kFormat ||
            !j.contains("start") || !j["start"].is_object())
          return fail("not a recording of this game (format " + std::to_string(kFormat) + ")");
        if (start) *start = j["start"];
        continue;
      }
      if (j.is_object() && j.contains("end")) {
        if (j.size() != 1 || !j["end"].is_number_integer()) return fail("the \"end\" line is {\"end\": FRAMES}");
        end = j["end"].get<long long>();
        // Finds whole lines lost or added: with {"end": 3} after two frames the load fails.
        if (*end != frameCount)
          return fail("the recording ends after " + std::to_string(*end) + " frames but holds " +
                      std::to_string(frameCount));
        continue;
      }
      RecordedFrame frame;
      if (!ParseFrame(j, frame, what)) return fail(what);
      ++frameCount;
      if (frames) frames->push_back(std::move(frame));
    } catch (const nlohmann::json::exception& e) {
      // Every field is looked at before it is read; this is what slips past all the same.
      return fail(std::string("a value of the wrong kind (") + e.what() + ")");
    }
  }
  if (line == 0) return fail("empty");
  if (!end) return fail("cut short: no \"end\" line after frame " + std::to_string(frameCount));
  return true;
}

bool RecordingWriter::Open(const std::string& path, const nlohmann::json& start, std::string& error) {
  std::string why;
  out_ = OpenOutput(path, why);
  if (!out_) {
    error = "cannot write the recording " + Quote(path) + ": " + why;
    return false;
  }
  path_ = path;
  frames_ = 0;
  failed_ = false;
  if (!Put(nlohmann::json{{"hackmireRecording", Recording::kFormat}, {"start", start}})) {
    error = "cannot write the recording " + Quote(path);
    std::fclose(out_);
    out_ = nullptr;
    return false;
  }
  return true;
}

// A writer dropped without Finish leaves a file with no "end" line, which ReadLines refuses as cut
// short.
RecordingWriter::~RecordingWriter() {
  if (out_) std::fclose(out_);
}

// The text goes into the stream's buffer, so true does not yet mean it reached the disk; Finish
// learns of late errors from fflush and fclose. Needs out_ to be open.
bool RecordingWriter::Put(const nlohmann::json& line) {
  const std::string text = line.dump() + '\n';
  return std::fwrite(text.data(), 1, text.size(), out_) == text.size();
}

// failed_ stays set until the next Open; meanwhile AddFrame returns at once and Finish writes no
// "end" line.
bool RecordingWriter::Failed(const char* what) {
  if (!failed_) Warn("%s the recording %s failed; it stops here", what, path_.c_str());
  failed_ = true;
  return false;
}

void RecordingWriter::AddFrame(const RecordedFrame& frame) {
  if (!out_ || failed_) return;
  nlohmann::json j{{"dt", frame.dt}};
  if (!frame.input.empty()) {
    nlohmann::json input = nlohmann::json::array();
    for (const Input::Event& e : frame.input) input.push_back(EventJson(e));
    j["input"] = std::move(input);
  }
  if (frame.width > 0 && frame.height > 0) j["size"] = {frame.width, frame.height};
  if (!Put(j)) Failed("writing");
  ++frames_;
}

bool RecordingWriter::Finish(std::string& error) {
  if (!out_) return true;
  if (!failed_ && !Put(nlohmann::json{{"end", frames_}})) Failed("writing");
  // Both calls run even after an earlier failure, so the stream is released in every case, and
  // out_ is cleared to keep the destructor from closing it twice.
  const bool flushed = std::fflush(out_) == 0;
  const bool closed = std::fclose(out_) == 0;
  out_ = nullptr;
  if (!failed_ && (!flushed || !closed)) Failed("closing");
  if (failed_) error = "the recording " + Quote(path_) + " is incomplete: a write failed";
  return !failed_;
}

}  // namespace hm
