#include "platform/automation/StateReport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/services/Application.h"
#include "platform/core/Log.h"

namespace hm {

std::function<std::map<std::string, std::string>(World&)> StateReport::labels;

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
  for (auto& [key, section] : Sections()) j[key] = section(world);
  return j;
}

bool StateReport::Write(World& world, const std::string& path) {
  // A pipe nobody reads would hold a plain open forever; without waiting it
  // fails at once instead. Once open, the writes may wait on a reader.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    Warn("cannot write the state account to %s: %s", path.c_str(), std::strerror(errno));
    if (fd >= 0) close(fd);
    return false;
  }
  const std::string text = Build(world).dump(2) + "\n";
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const int writeErrno = errno;
  if (close(fd) != 0 || done < text.size()) {
    Warn("writing the state account to %s failed: %s", path.c_str(),
         std::strerror(done < text.size() ? writeErrno : errno));
    return false;
  }
  return true;
}

}  // namespace hm
