/*
 * Registers report sections for the play scene, each a callback that builds JSON when it is
 * called. Score, health and the spawning flags come from statics, so they need no object in the
 * world; defilement and stickmen search the world passed in.
 */
#include "content/PlayReport.h"

#include <nlohmann/json.hpp>

#include "platform/automation/StateReport.h"
#include "platform/core/World.h"
#include "round/HealthManager.h"
#include "round/Mode_1.h"
#include "round/Spawner.h"
#include "round/Blade_4.h"
#include "round/ScriptManager.h"

namespace hm::content {

namespace {

// The first set flag wins: a stickman with both isRain and isBlue reports as rain.
const char* KindOf(const ScriptManager& sm) {
  if (sm.isRain) return "rain";
  if (sm.isBlue) return "blue";
  if (sm.isGhost) return "ghost";
  return "ordinary";
}

}  // namespace

void AddPlaySections() {
  StateReport::AddSection("score", [](World&) { return nlohmann::json(Mode_1::score); });
  StateReport::AddSection("health", [](World&) { return nlohmann::json(HealthManager::health); });
  StateReport::AddSection("spawnerPause", [](World&) { return nlohmann::json(Spawner::pause); });
  StateReport::AddSection("notBlueStickman", [](World&) { return nlohmann::json(Spawner::notBlueStickman); });
  StateReport::AddSection("defilement", [](World& world) -> nlohmann::json {
    const Blade_4* blade = world.FindObjectOfType<Blade_4>();
    // Null sets a world without a Blade_4 apart from a blade whose counts are zero.
    if (!blade) return nullptr;
    return {{"infections", blade->infections}, {"bursts", blade->bursts}};
  });
  StateReport::AddSection("stickmen", [](World& world) {
    nlohmann::json list = nlohmann::json::array();
    for (ScriptManager* sm : world.FindObjectsOfType<ScriptManager>()) {
      nlohmann::json s;
      s["kind"] = KindOf(*sm);
      s["sliced"] = sm->sliced;
      // Without this child the entry stays in the list, but has no x or y.
      if (Object* body = sm->object().GetChild(2)) {
        Vec3 p = body->Position();
        s["x"] = p.x;
        s["y"] = p.y;
      }
      list.push_back(s);
    }
    return list;
  });
}

}  // namespace hm::content
