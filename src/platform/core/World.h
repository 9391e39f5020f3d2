#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace hm {

/// An engine service that takes part in the frame (physics, drawing, sound).
/// Registered once per world; hooks run in registration order.
class System {
 public:
  virtual ~System() = default;
  /// Right after the frame's input is sampled, before any physics step or frame hook.
  virtual void AfterInput() {}
  /// One physics step of dt seconds, contact notifications included.
  virtual void PhysicsStep(float dt) {}
  /// Drawing, after the per-frame hooks.
  virtual void Render() {}
  /// Just before the objects of a replaced scene are destroyed.
  virtual void BeforeSceneUnload() {}
  /// Last in the frame, after destroyed objects are removed: work that can wait for a quiet moment.
  virtual void AfterFrame() {}
};

/// Named layers, 32 at most; "Default" is layer 0.
class Layers {
 public:
  Layers() { names_.push_back("Default"); }
  /// The layer of that name, registering it when new; -1 when all 32 are taken.
  int NameToLayer(const std::string& name);
  /// The layer of that name, or -1 when unknown.
  int Find(const std::string& name) const;
  std::string LayerToName(int layer) const;

 private:
  std::vector<std::string> names_;
};

/// The engine: objects, scenes, templates, time, routines and the frame loop.
/// One world is current at a time; game code reaches it through World::Current().
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();

  // --- objects
  /// A new root object (or child) in the scene, active.
  Object* CreateObject(const std::string& name, Object* parent = nullptr);
  /// Copies a template (or any object) with every component's fields and places it.
  Object* Instantiate(const Object& source, Vec3 position, float rotation);
  /// Copies it as a child of parent, keeping the source's own local placement.
  Object* Instantiate(const Object& source, Object* parent = nullptr);
  /// Marks for removal at the end of the frame (with its children).
  void Destroy(Object* object);
  void Destroy(Component* component);

  // --- templates: object trees kept out of any scene
  Object* CreateTemplate(const std::string& name, Object* parent = nullptr);
  /// A root template by name, or null.
  Object* FindTemplate(const std::string& name) const;
  /// Every root template, in creation order.
  std::vector<Object*> Templates() const;

  // --- finding (live, active-in-scene, not destroyed; creation order)
  template <class T> T* FindObjectOfType() const;
  template <class T> std::vector<T*> FindObjectsOfType() const;
  /// f(T*) for each of them, in the same order, without building a list; f must not add a T.
  template <class T, class F> void ForEachObjectOfType(F&& f) const;
  Object* FindWithTag(const std::string& tag) const;
  std::vector<Object*> FindObjectsWithTag(const std::string& tag) const;
  /// First active object with that name.
  Object* FindObject(const std::string& name) const;
  /// Every live object (active or not), creation order.
  std::vector<Object*> AllObjects() const;
  size_t ObjectCount() const { return objects_.size(); }

  // --- scenes
  using SceneBuilder = std::function<void(World&)>;
  void RegisterScene(int index, const std::string& name, SceneBuilder build);
  /// Asks for a load; it happens at the start of the next frame. False if unknown.
  bool LoadScene(int index);
  bool LoadScene(const std::string& name);
  int ActiveSceneIndex() const { return activeScene_; }
  std::string ActiveSceneName() const;
  int SceneIndexOf(const std::string& name) const;
  bool HasScene(int index) const { return scenes_.count(index) > 0; }
  /// The registered scenes' names, by index.
  std::vector<std::string> SceneNames() const;
  /// Builds the scene LoadScene asked for now, between frames, exactly as the next frame would
  /// have at its start, which then finds nothing to load: a host can make ahead what that frame
  /// will draw. Does nothing without a pending load or inside a frame.
  void LoadPendingScene();
  /// Runs after every scene's builder, before the new objects wake: what every scene gets
  /// alike (components added here wake, start and hear "scene loaded" with the rest).
  void AddSceneBuiltHook(SceneBuilder hook);

  // --- time
  Time time;
  /// Time scale and fixed step always change together. Negative values are refused.
  void SetTimeSettings(float timeScale, float fixedStep);

  // --- frame
  /// Runs exactly one frame of realDt seconds of real time.
  void RunFrame(float realDt);

  Input input;
  Random random;
  Layers layers;

  // --- systems
  template <class S, class... Args> S& AddSystem(Args&&... args);
  template <class S> S* GetSystem() const;

  /// Resets every class-wide value of the game; run before a test or a new world.
  static void AddStaticReset(std::function<void()> reset);
  static void ResetStatics();

  // --- routines (Component::StartRoutine is the usual way in)
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(const Component* owner);
  size_t LiveRoutineCount() const;

 private:
  friend class Object;
  friend class Component;
  friend struct WaitSeconds;
  friend struct WaitRealSeconds;
  friend struct NextFrame;
  friend struct EndOfFrame;
  friend struct NextPhysicsStep;
  friend struct WaitUntil;

  struct Scene { std::string name; SceneBuilder build; };

  void Register(const std::shared_ptr<Object>& o);
  void RegisterComponent(const std::shared_ptr<Component>& c);
  void FlushActivation();
  void Refresh(Object& o, bool parentActive);
  void RefreshComponent(Component& c, bool objectActive);
  /// Marks the tree and notes its top for the removal at the end of the frame.
  void MarkDestroyed(Object& o);
  void MarkTree(Object& o);
  void RunStarts();
  void DoSceneLoad();
  void RemoveDestroyed();
  void RemoveNow(Object& o);
  void FinishComponent(Component& c);
  std::shared_ptr<Object> CloneTree(const Object& src, detail::CloneRemap& remap);
  void AdoptClone(Object& o);
  template <class F> void ForEachLiveComponent(const std::vector<Component*>& list, F&& f);

  /// Every live component of one queried type (as that type), creation order; kept up to
  /// date as components are added and removed, so a find never walks the whole world.
  struct TypeRegistry {
    void* (*cast)(Component*) = nullptr;
    std::vector<std::pair<Component*, void*>> members;
  };
  template <class T> const TypeRegistry& RegistryOf() const;
  const TypeRegistry& MakeRegistry(std::type_index type, void* (*cast)(Component*)) const;
  /// The registries a component of one class belongs to, with where the queried type sits
  /// inside it: a new component is entered without a cast per registry.
  struct Membership {
    TypeRegistry* registry;
    std::ptrdiff_t offset;
  };
  const std::vector<Membership>& MembershipsOf(Component& c);
  /// Enters a component newly in the scene into the registries and hook lists.
  void Track(Component& c);
  /// Drops the destroyed from the registries and hook lists.
  void ForgetDestroyed();

  // routines
  void ResumeWaiting(WaitKind kind);
  void ResumeEntry(detail::RoutineEntry& e);
  void DisposeEntry(detail::RoutineEntry& e);
  void CollectFinishedRoutines();

  std::vector<std::shared_ptr<Object>> objects_;      ///< every object in a scene, creation order
  std::vector<std::shared_ptr<Component>> components_;///< every component in a scene, creation order
  mutable std::unordered_map<std::type_index, TypeRegistry> registries_;
  /// By component class; cleared whenever a registry is made.
  mutable std::unordered_map<std::type_index, std::vector<Membership>> memberships_;
  /// The components whose class overrides FixedUpdate, and Update; creation order.
  std::vector<Component*> fixedUpdaters_, updaters_;
  std::vector<std::shared_ptr<Object>> templates_;
  std::vector<Component*> startQueue_;
  std::map<int, Scene> scenes_;
  std::vector<SceneBuilder> sceneBuiltHooks_;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  int buildDepth_ = 0;  ///< while > 0, activation waits until the scene is built
  std::vector<Object*> awaitingActivation_;
  bool anyDestroyed_ = false;
  /// What was destroyed since the last removal: the tops of destroyed trees (an object may be
  /// here twice, or below another) and components destroyed alone. The removal starts from
  /// these instead of looking over every object and component.
  std::vector<Object*> destroyedTops_, takenTops_;
  std::vector<Component*> destroyedAlone_, takenAlone_;
  std::uint64_t serials_ = 0;
  /// Scratch of the removal of the destroyed, kept for its capacity (empty between frames).
  std::vector<std::shared_ptr<Object>> removedRoots_, removingObjects_;
  std::vector<std::shared_ptr<Component>> removedLoose_, removingComponents_;
  double accumulator_ = 0;
  std::vector<std::unique_ptr<System>> systems_;
  std::unordered_map<std::type_index, System*> systemByType_;
  std::vector<std::unique_ptr<detail::RoutineEntry>> routines_;
  std::vector<std::unique_ptr<detail::RoutineEntry>> spareRoutines_;  ///< finished, ready for reuse
  /// Lists of the copies being made, kept between copies; one per copy under way.
  std::vector<std::unique_ptr<detail::CloneRemap>> remaps_;
  size_t remapDepth_ = 0;
  RoutineId nextRoutineId_ = 1;
  bool inEndOfFrame_ = false;
};

template <class T>
const World::TypeRegistry& World::RegistryOf() const {
  if (auto it = registries_.find(typeid(T)); it != registries_.end()) return it->second;
  return MakeRegistry(typeid(T), [](Component* c) -> void* { return dynamic_cast<T*>(c); });
}

template <class T>
T* World::FindObjectOfType() const {
  for (const auto& [c, t] : RegistryOf<T>().members)
    if (!c->IsDestroyed() && c->object().ActiveInHierarchy()) return static_cast<T*>(t);
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
  std::vector<T*> out;
  for (const auto& [c, t] : RegistryOf<T>().members)
    if (!c->IsDestroyed() && c->object().ActiveInHierarchy()) out.push_back(static_cast<T*>(t));
  return out;
}

template <class T, class F>
void World::ForEachObjectOfType(F&& f) const {
  for (const auto& [c, t] : RegistryOf<T>().members)
    if (!c->IsDestroyed() && c->object().ActiveInHierarchy()) f(static_cast<T*>(t));
}

template <class S, class... Args>
S& World::AddSystem(Args&&... args) {
  auto s = std::make_unique<S>(std::forward<Args>(args)...);
  S& ref = *s;
  systemByType_[typeid(S)] = s.get();
  systems_.push_back(std::move(s));
  return ref;
}

template <class S>
S* World::GetSystem() const {
  auto it = systemByType_.find(typeid(S));
  return it == systemByType_.end() ? nullptr : static_cast<S*>(it->second);
}

}  // namespace hm
