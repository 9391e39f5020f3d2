#include "platform/automation/Recording.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "platform/services/OutputFile.h"
#include "platform/services/TextFile.h"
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

constexpr KindName kKinds[] = {
    {Kind::Down, "down", false, true},       {Kind::Move, "move", false, true},
    {Kind::Up, "up", false, false},          {Kind::TouchDown, "touch", true, true},
    {Kind::TouchMove, "touchMove", true, true}, {Kind::TouchUp, "lift", true, false},
    {Kind::Key, "key", false, false},        {Kind::ReleaseAll, "releaseAll", false, false},
    {Kind::ReleaseAll, "focusLost", false, false, true},
};

const KindName& NameOf(const Input::Event& e) {
  for (const KindName& k : kKinds)
    if (k.kind == e.kind && k.focus == (e.kind == Kind::ReleaseAll && !e.name.empty())) return k;
  return kKinds[0];
}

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

bool ParseEvent(const nlohmann::json& j, Input::Event& e, std::string& what) {
  if (!j.is_array() || j.empty() || !j[0].is_string()) {
    what = "an event is an array that starts with its kind";
    return false;
  }
  const std::string kind = j[0].get<std::string>();
  for (const KindName& k : kKinds) {
    if (kind != k.name) continue;
    const size_t count = 1 + (k.touch ? 1 : 0) + (k.position ? 2 : 0) + (k.kind == Kind::Key ? 1 : 0);
    if (j.size() != count) {
      what = "event \"" + kind + "\" takes " + std::to_string(count - 1) + " values";
      return false;
    }
    e = Input::Event{k.kind};
    size_t at = 1;
    if (k.touch) {
      if (!j[at].is_number_integer() || j[at].get<long long>() < INT32_MIN || j[at].get<long long>() > INT32_MAX) {
        what = "event \"" + kind + "\": the finger is a whole number";
        return false;
      }
      e.id = static_cast<int>(j[at++].get<long long>());
    }
    if (k.position) {
      const auto x = Coordinate(j[at]), y = Coordinate(j[at + 1]);
      if (!x || !y) {
        what = "event \"" + kind + "\": a position is two finite numbers";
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
    if (k.focus) e.name = "focus";
    return true;
  }
  what = "unknown event \"" + kind + "\"";
  return false;
}

bool ParseFrame(const nlohmann::json& j, RecordedFrame& frame, std::string& what) {
  if (!j.is_object() || !j.contains("dt")) {
    what = "a frame is an object with its \"dt\"";
    return false;
  }
  for (auto& [key, value] : j.items())
    if (key != "dt" && key != "input" && key != "size") {
      what = "unknown frame field \"" + key + "\"";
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

}  // namespace

bool Recording::Load(const std::string& path, std::string& error) {
  std::string text;
  if (!ReadTextFile(path, "recording", kMaxFileBytes, text, error)) return false;
  nlohmann::json start;
  std::vector<RecordedFrame> frames;
  std::optional<long long> end;
  int line = 0;
  auto fail = [&](const std::string& what) {
    error = path + ":" + std::to_string(line) + ": " + what;
    return false;
  };
  size_t at = 0;
  while (at < text.size()) {
    const size_t newline = text.find('\n', at);
    const std::string_view row(text.data() + at, (newline == std::string::npos ? text.size() : newline) - at);
    at = newline == std::string::npos ? text.size() : newline + 1;
    ++line;
    if (end) return fail("nothing may follow the \"end\" line");
    const nlohmann::json j = nlohmann::json::parse(row, nullptr, false);
    if (j.is_discarded()) return fail(newline == std::string::npos ? "cut short" : "not a JSON line");
    if (line == 1) {
      if (!j.is_object() || j.value("hackmireRecording", 0) != kFormat || !j.contains("start") ||
          !j["start"].is_object())
        return fail("not a recording of this game (format " + std::to_string(kFormat) + ")");
      start = j["start"];
      continue;
    }
    if (j.is_object() && j.contains("end")) {
      if (j.size() != 1 || !j["end"].is_number_integer()) return fail("the \"end\" line is {\"end\": FRAMES}");
      end = j["end"].get<long long>();
      if (*end != static_cast<long long>(frames.size()))
        return fail("the recording ends after " + std::to_string(*end) + " frames but holds " +
                    std::to_string(frames.size()));
      continue;
    }
    RecordedFrame frame;
    std::string what;
    if (!ParseFrame(j, frame, what)) return fail(what);
    frames.push_back(std::move(frame));
  }
  if (line == 0) return fail("empty");
  if (!end) return fail("cut short: no \"end\" line after frame " + std::to_string(frames.size()));
  start_ = std::move(start);
  frames_ = std::move(frames);
  return true;
}

bool RecordingWriter::Open(const std::string& path, const nlohmann::json& start, std::string& error) {
  std::string why;
  out_ = OpenOutput(path, why);
  if (!out_) {
    error = "cannot write the recording \"" + path + "\": " + why;
    return false;
  }
  path_ = path;
  frames_ = 0;
  failed_ = false;
  if (!Put(nlohmann::json{{"hackmireRecording", Recording::kFormat}, {"start", start}})) {
    error = "cannot write the recording \"" + path + "\"";
    std::fclose(out_);
    out_ = nullptr;
    return false;
  }
  return true;
}

RecordingWriter::~RecordingWriter() {
  if (out_) std::fclose(out_);
}

bool RecordingWriter::Put(const nlohmann::json& line) {
  const std::string text = line.dump() + '\n';
  return std::fwrite(text.data(), 1, text.size(), out_) == text.size();
}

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
  const bool flushed = std::fflush(out_) == 0;
  const bool closed = std::fclose(out_) == 0;
  out_ = nullptr;
  if (!failed_ && (!flushed || !closed)) Failed("closing");
  if (failed_) error = "the recording \"" + path_ + "\" is incomplete: a write failed";
  return !failed_;
}

}  // namespace hm
