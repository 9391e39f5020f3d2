// The input script parser: any text is refused with a line number or gives a bounded,
// frame-ordered list of events.
#include <string_view>

#include "FuzzTarget.h"
#include "platform/automation/InputScript.h"

HM_FUZZ_TARGET(script) {
  hm::InputScript script;
  std::string error;
  const bool ok = script.Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", error);
  if (!ok) {
    HM_FUZZ_CHECK(error.rfind("fuzz:", 0) == 0);
    HM_FUZZ_CHECK(script.Empty());
    return;
  }
  const auto& events = script.Events();
  // One line past the limit is what it takes to notice.
  HM_FUZZ_CHECK(events.size() <= hm::InputScript::kMaxEvents + hm::InputScript::kMaxSwipeSteps + 2);
  for (size_t i = 1; i < events.size(); ++i) HM_FUZZ_CHECK(events[i - 1].frame <= events[i].frame);
  if (!events.empty()) HM_FUZZ_CHECK(script.LastFrame() >= events.back().frame);
}
