// The recording reader: any bytes are refused in one line naming the line, or give a start and
// frames within the recording's bounds, whose start the replay's own check takes or refuses
// in one line too.
#include <cmath>
#include <string_view>

#include "FuzzTarget.h"
#include "app/Options.h"
#include "app/SessionStart.h"
#include "platform/automation/Recording.h"

HM_FUZZ_TARGET(recording) {
  hm::Recording recording;
  std::string error;
  const bool ok = recording.Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", error);
  if (!ok) {
    HM_FUZZ_CHECK(error.rfind("fuzz:", 0) == 0);
    HM_FUZZ_CHECK(error.find('\n') == std::string::npos);
    HM_FUZZ_CHECK(recording.Frames().empty());
    return;
  }
  HM_FUZZ_CHECK(recording.Start().is_object());
  for (const hm::RecordedFrame& frame : recording.Frames()) {
    HM_FUZZ_CHECK(std::isfinite(frame.dt) && frame.dt >= 0 && frame.dt <= hm::Recording::kMaxStep);
    HM_FUZZ_CHECK(frame.input.size() <= hm::Recording::kMaxEventsPerFrame);
    for (const hm::Input::Event& e : frame.input) HM_FUZZ_CHECK(e.name.size() <= hm::Recording::kMaxKeyName);
  }
  hm::SessionStart start;
  if (!hm::SessionStart::FromJson(recording.Start(), start, error)) {
    HM_FUZZ_CHECK(error.find('\n') == std::string::npos);
    return;
  }
  HM_FUZZ_CHECK(start.width >= 16 && start.width <= 8192 && start.height >= 16 && start.height <= 8192);
  HM_FUZZ_CHECK(start.blade >= -1 && start.blade <= hm::Options::MaxBlade());
}
