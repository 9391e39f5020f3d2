/*
 * Registers report sections for the saw, walls, view width, waves and ghosts. The builders read
 * the world's objects along with static counters, and change nothing. Where an object is absent
 * they fall back to zero, false, an empty value or null, so a report can be made in a scene
 * without it.
 */
#include "content/PowersReport.h"

#include <nlohmann/json.hpp>

#include "platform/automation/StateReport.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "round/CircularSaw.h"
#include "round/MngrGhosts.h"
#include "progression/Game.h"
#include "screens/UI.h"
#include "round/SpawnerWave.h"

namespace hm::content {

namespace {

nlohmann::json Waves() {
  nlohmann::json j;
  int active = 0;
  // Registered counts every handle, active only those whose object still exists and is switched
  // on: seven handles with two switched off give 7 and 5.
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
  // Static, so it is reported even when no panel exists.
  j["rises"] = MngrGhosts::rises;
  return j;
}

nlohmann::json Saw(World& world) {
  nlohmann::json j;
  const CircularSaw* saw = world.FindObjectOfType<CircularSaw>();
  const UI* hud = UI::inst.Get();
  const Text* label = hud ? hud->txt_CountSaw.Get() : nullptr;
  j["attacking"] = saw && saw->Attacking();
  j["chosen"] = saw ? saw->stickmans.size() : 0;
  j["label"] = label ? label->text : "";
  j["stock"] = Game::SawStock();
  j["attacks"] = CircularSaw::attacks;
  return j;
}

nlohmann::json Walls(World& world) {
  nlohmann::json list = nlohmann::json::array();
  // Entries keep the order of saw->walls, left then right. A dead handle is skipped, so a lone
  // entry does not tell which wall it is.
  if (const CircularSaw* saw = world.FindObjectOfType<CircularSaw>())
    for (const Handle<Object>& h : saw->walls)
      if (const Object* wall = h.Get()) {
        const Vec3 p = wall->Position();
        list.push_back({{"x", p.x}, {"y", p.y}});
      }
  return list;
}

nlohmann::json ViewHalfWidth(World& world) {
  const Camera* cam = Camera::Main(world);
  // Half the view's height times the aspect: size 8 at aspect 2 gives 16. Null means no main
  // camera.
  return cam ? nlohmann::json(cam->orthographicSize * cam->aspect()) : nlohmann::json(nullptr);
}

}  // namespace

void AddPowerSections() {
  StateReport::AddSection("saw", Saw);
  StateReport::AddSection("walls", Walls);
  StateReport::AddSection("viewHalfWidth", ViewHalfWidth);
  StateReport::AddSection("waves", [](World&) { return Waves(); });
  StateReport::AddSection("ghosts", Ghosts);
}

}  // namespace hm::content
