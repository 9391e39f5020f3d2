#include "content/PowersReport.h"

#include <nlohmann/json.hpp>

#include "platform/automation/StateReport.h"
#include "platform/core/World.h"
#include "play/MngrGhosts.h"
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

nlohmann::json Ghosts(World& world) {
  nlohmann::json j;
  const MngrGhosts* panel = world.FindObjectOfType<MngrGhosts>();
  j["countGhost"] = panel ? panel->countGhost : 0;
  j["countSliceGhost"] = panel ? panel->countSliceGhost : 0;
  j["shake"] = panel && panel->shake;
  j["rises"] = panel ? panel->rises : 0;
  return j;
}

}  // namespace

void AddPowerSections() {
  StateReport::AddSection("waves", [](World&) { return Waves(); });
  StateReport::AddSection("ghosts", Ghosts);
}

}  // namespace hm::content
