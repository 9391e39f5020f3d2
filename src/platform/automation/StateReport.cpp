/*
 * Gathers one JSON snapshot of a World and writes it to a file. Write opens the file first, then
 * has Build collect the engine's fields, the label texts and the registered sections. Labels and
 * sections live in static state shared by the program, so what is registered stays until it is
 * replaced or cleared.
 */
#include "platform/automation/StateReport.h"


#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/services/Application.h"
#include "platform/core/Log.h"
#include "platform/services/OutputFile.h"

namespace hm {

std::function<std::map<std::string, std::string>(World&)> StateReport::labels;

// Built on first use, so AddSection also works from static initialisers, whatever order they run
// in.
std::map<std::string, StateReport::Section>& StateReport::Sections() {
  static std::map<std::string, Section> sections;
  return sections;
}

void StateReport::AddSection(const std::string& key, Section section) { Sections()[key] = std::move(section); }
void StateReport::ClearSections() { Sections().clear(); }

nlohmann::json StateReport::Build(World& world) {
  nlohmann::json j;
  j["frame"] = world.time.frameCount;
  j["scene"] = world.ActiveSceneName();
  j["sceneIndex"] = world.ActiveSceneIndex();
  j["time"] = world.time.time;
  j["timeScale"] = world.time.timeScale;
  j["fixedStep"] = world.time.fixedDeltaTime;
  j["physicsSteps"] = world.time.physicsStepCount;
  j["routines"] = world.LiveRoutineCount();
  j["objects"] = world.AllObjects().size();
  nlohmann::json labelsJson = nlohmann::json::object();
  if (labels)
    for (auto& [name, text] : labels(world)) labelsJson[name] = text;
  j["labels"] = labelsJson;
  j["language"] = Application::systemLanguage() == SystemLanguage::Russian ? "ru" : "en";
  if (const Camera* cam = Camera::Main(world)) {
    const Vec3 p = cam->object().Position();
    j["camera"] = {{"x", p.x}, {"y", p.y}, {"size", cam->orthographicSize}};
  } else {
    j["camera"] = nullptr;
  }
  // Sections come last: one registered as "time" would replace the engine's own field.
  for (auto& [key, section] : Sections()) j[key] = section(world);
  return j;
}

bool StateReport::Write(World& world, const std::string& path) {
  std::string why;
  std::FILE* file = OpenOutput(path, why);
  if (!file) {
    Warn("cannot write the state account to %s: %s", path.c_str(), why.c_str());
    return false;
  }
  // The report is built only once the file is open, so a failed open runs no section.
  if (WriteAndClose(file, Build(world).dump(2) + "\n", why)) return true;
  Warn("writing the state account to %s failed: %s", path.c_str(), why.c_str());
  return false;
}

}  // namespace hm
