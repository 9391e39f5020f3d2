#include "content/PowersReport.h"

#include <nlohmann/json.hpp>

#include "platform/automation/StateReport.h"
#include "platform/core/World.h"
#include "play/SpawnerWave.h"

namespace hm::content {

namespace {

nlohmann::json Waves() {
  nlohmann::json j;
  int active = 0;
  for (const Handle<Object>& h : SpawnerWave::spawners)
    if (Object* o = h.Get(); o && o->ActiveSelf()) ++active;
  j["registered"] = SpawnerWave::spawners.size();
  j["active"] = active;
  j["launched"] = SpawnerWave::launches;
  j["running"] = SpawnerWave::wavesRunning;
  return j;
}

}  // namespace

void AddPowerSections() {
  StateReport::AddSection("waves", [](World&) { return Waves(); });
}

}  // namespace hm::content
