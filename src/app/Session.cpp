/*
 * Records a run so that it can be played again, and plays such a recording back. For a replay,
 * LoadReplay comes first and fills the options from the recorded start, from which WaveSeed and
 * OpenReplayStore then answer, while FeedFrame hands out the frames. For a recording, WaveSeed and
 * NoteStore must run before StartRecording, which writes what they kept; RecordFrame then adds
 * frames and Finish ends the file.
 */
#include "app/Session.h"

#include <chrono>
#include <cstdio>

#include "app/Options.h"
#include "platform/core/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/Application.h"
#include "platform/services/Config.h"
#include "platform/core/Log.h"

namespace hm {

namespace {

/// The first option that a replay takes from its recording instead, or empty.
std::string DecidedByTheRecording(const Options& o) {
  // An option counts as given when its field differs from the default. The order of the tests
  // decides which name is reported when several are present.
  if (o.seedGiven) return "--seed";
  if (o.sizeGiven) return "--size";
  if (!o.lang.empty()) return "--lang";
  if (!o.scene.empty()) return "--scene";
  if (o.blade >= 0) return "--blade";
  if (o.debugKeys) return "--debug-keys";
  if (!o.configPath.empty()) return "--config";
  if (!o.prefsPath.empty()) return "--prefs";
  if (!o.scriptPath.empty()) return "--script";
  if (o.autoplay) return "--autoplay";
  if (!o.recordPath.empty()) return "--record";
  return "";
}

}  // namespace

bool Session::LoadReplay(Options& options, std::string& error) {
  // Has to come before the options are filled below: afterwards seedGiven is true, and a second
  // call would be refused over --seed.
  if (const std::string option = DecidedByTheRecording(options); !option.empty()) {
    error = "--replay: the recording sets the seed, screen, language, scene, blade, configuration and store and "
            "plays its own input; leave out " + option;
    return false;
  }
  std::string why;
  SessionStart start;
  if (!replay_.Load(options.replayPath, why)) {
    error = "--replay: " + why;
    return false;
  }
  if (!SessionStart::FromJson(replay_.Start(), start, why)) {
    // The start is the first line.
    error = "--replay: " + options.replayPath + ":1: " + why;
    return false;
  }
  for (size_t i = 0; i < replay_.Frames().size(); ++i) {
    const RecordedFrame& f = replay_.Frames()[i];
    // Width 0 means that the size did not change in this frame; RecordFrame sets it only on a
    // change.
    if (f.width == 0) continue;
    // The replay's screen keeps its first size; what happened after a resize may differ.
    Warn("--replay: the screen was resized to %dx%d at frame %zu of the recording; "
         "the replay stays at %dx%d", f.width, f.height, i, start.width, start.height);
    break;
  }
  // Up to here neither start_ nor the options have changed, so a refused recording leaves them as
  // they were.
  start_ = std::move(start);
  replaying_ = true;
  options.seed = start_.seed;
  options.seedGiven = true;
  options.width = start_.width;
  options.height = start_.height;
  options.sizeGiven = true;
  options.lang = start_.language;
  options.scene = std::to_string(start_.scene);
  options.blade = start_.blade;
  options.debugKeys = start_.debugKeys;
  Config::Active() = start_.config;
  return true;
}

std::optional<uint64_t> Session::WaveSeed(const Options& options) {
  // Comes before the --seed test because LoadReplay sets seedGiven too. A recording made without
  // --seed can hold seed 1 and a wave seed from the clock, and the replay needs the latter.
  if (replaying_) return start_.waveSeed;
  if (options.seedGiven) return options.seed;
  if (options.recordPath.empty()) return std::nullopt;
  start_.waveSeed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  return start_.waveSeed;
}

void Session::OpenReplayStore(PrefStore& store) const {
  store.OpenInMemory();
  for (const auto& [key, value] : start_.store) {
    if (const int* number = std::get_if<int>(&value)) store.SetInt(key, *number);
    else store.SetString(key, std::get<std::string>(value));
  }
}

void Session::NoteStore(const PrefStore& store) {
  if (!replaying_) store_ = store.Values();
}

bool Session::StartRecording(const Options& options, int scene, int width, int height, std::string& error) {
  if (options.recordPath.empty()) return true;
  SessionStart start;
  start.seed = options.seed;
  start.waveSeed = options.seedGiven ? options.seed : start_.waveSeed;
  start.width = width_ = width;
  start.height = height_ = height;
  start.language = Application::systemLanguage() == SystemLanguage::Russian ? "ru" : "en";
  start.scene = scene;
  start.blade = options.blade;
  start.debugKeys = options.debugKeys;
  start.config = Config::Active();
  // Must be read before the next line clears the key: the file keeps whether there was a key, not
  // the key itself.
  start.ads = !start.config.adAppKey.empty();
  start.config.adAppKey.clear();
  start.store = std::move(store_);
  std::string why;
  if (!writer_.Open(options.recordPath, start.ToJson(), why)) {
    error = "--record: " + why;
    return false;
  }
  return true;
}

std::optional<float> Session::FeedFrame(int frame, Input& input) {
  if (frame < 0 || static_cast<size_t>(frame) >= replay_.Frames().size()) return std::nullopt;
  const RecordedFrame& f = replay_.Frames()[static_cast<size_t>(frame)];
  for (const Input::Event& e : f.input) input.Push(e);
  return f.dt;
}

void Session::RecordFrame(float dt, const Input& input, int width, int height) {
  RecordedFrame f{dt, input.Queued()};
  // Compared with the last recorded size, so a change is written once: after a resize from
  // 1280x720 to 1920x1080 at frame 100, frame 100 carries the new size and frame 101 carries none.
  if (width != width_ || height != height_) {
    f.width = width_ = width;
    f.height = height_ = height;
  }
  writer_.AddFrame(f);
}

bool Session::Finish(std::string& error) { return writer_.Finish(error); }

}  // namespace hm
