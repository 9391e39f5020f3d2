// The world's scenes: registration by index and name, and the load that replaces every object
// but those kept through loads, at the start of the frame after it was asked for.
#include "platform/core/World.h"
#include "platform/core/Log.h"

#include <cstdio>

namespace hm {

// Registering an index again replaces the scene held under it.
void World::RegisterScene(int index, const std::string& name, SceneBuilder build) {
  scenes_[index] = Scene{name, std::move(build)};
}

bool World::LoadScene(int index) {
  if (!scenes_.count(index)) {
    Warn("engine: no scene with index %d", index);
    return false;
  }
  pendingScene_ = index;
  return true;
}

bool World::LoadScene(const std::string& name) {
  int index = SceneIndexOf(name);
  if (index < 0) {
    Warn("engine: no scene named \"%s\"", name.c_str());
    return false;
  }
  pendingScene_ = index;
  return true;
}

// When names repeat, the first match in the order of scenes_ wins. The -1 for no match is what
// LoadScene tests for.
int World::SceneIndexOf(const std::string& name) const {
  for (auto& [index, scene] : scenes_)
    if (scene.name == name) return index;
  return -1;
}

std::vector<std::string> World::SceneNames() const {
  std::vector<std::string> names;
  for (auto& [index, scene] : scenes_) names.push_back(scene.name);
  return names;
}

std::string World::ActiveSceneName() const {
  auto it = scenes_.find(activeScene_);
  return it == scenes_.end() ? "" : it->second.name;
}

void World::LoadPendingScene() {
  if (pendingScene_ < 0 || time.inFrame) return;
  // Inside the frame to come, as its own load would be: routines started while the scene is
  // built count their waits from that frame.
  time.inFrame = true;
  DoSceneLoad();
  time.inFrame = false;
}

void World::DoSceneLoad() {
  int index = pendingScene_;
  // Cleared before the build, so a LoadScene called from a builder or hook stays pending instead
  // of being wiped.
  pendingScene_ = -1;
  for (auto& s : systems_) s->BeforeSceneUnload();
  for (auto& o : objects_)
    if (!o->parent_ && !o->surviveLoads) MarkDestroyed(*o);
  RemoveDestroyed();

  activeScene_ = index;
  // While the depth is above zero activation waits; the outermost build flushes it once the hooks
  // have run too.
  ++buildDepth_;
  scenes_[index].build(*this);
  for (auto& hook : sceneBuiltHooks_) hook(*this);
  --buildDepth_;
  if (buildDepth_ == 0) FlushActivation();
  // A copy, so handlers that add components cannot disturb the loop.
  auto everyone = components_;
  for (auto& c : everyone)
    if (!c->destroyed_ && c->awoken_ && c->object_->ActiveInHierarchy()) c->OnSceneLoaded(index);
}

}  // namespace hm
