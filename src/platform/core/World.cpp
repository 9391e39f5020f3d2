/*
 * Runs the engine's core: it owns the objects and components, copies object trees, and drives them
 * through waking, starting, updating and removal. RunFrame sets the order that the rest relies on:
 * scene load, input, physics steps, per-frame hooks, drawing, end-of-frame routines, then removal.
 * Changes are mostly noted first and carried out later: Destroy marks what goes and
 * RemoveDestroyed unlinks it, while new trees wait in awaitingActivation_ until FlushActivation
 * wakes them. Several lists hold raw component pointers, so these must be cleaned before
 * components_ lets the owning pointers go. Callbacks may re-enter nearly all of this, hence the
 * copied lists and the flags set before a callback runs.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/RoutineEntry.h"
#include "platform/core/Log.h"

namespace hm {

namespace {
// The latest constructed world takes this over; a world being destroyed clears it only if it is
// still the one named here.
World* g_current = nullptr;

// Held inside a function so that it exists on first use: registrations run before main from other
// files, whose order of initialisation is not fixed.
std::vector<std::function<void()>>& StaticResets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

// ---------------------------------------------------------------- layers

int Layers::NameToLayer(const std::string& name) {
  int found = Find(name);
  if (found >= 0) return found;
  // "Default" already holds index 0, so 31 more names fit, the last of them as layer 31.
  if (names_.size() >= 32) {
    Warn("engine: no room for layer \"%s\"", name.c_str());
    return -1;
  }
  names_.push_back(name);
  return static_cast<int>(names_.size()) - 1;
}

int Layers::Find(const std::string& name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  return -1;
}

std::string Layers::LayerToName(int layer) const {
  return layer >= 0 && layer < static_cast<int>(names_.size()) ? names_[static_cast<size_t>(layer)] : "";
}

// ---------------------------------------------------------------- copies

namespace detail {

namespace {
// Orders by ownership rather than by address, so a pointer to a part of an object counts as equal
// to a pointer to the whole.
bool OwnedBefore(const CloneRemap::Copy& a, const CloneRemap::Copy& b) { return a.original.owner_before(b.original); }
}  // namespace

// Must run after the last copy is added and before the first CopyOf, which searches by halves.
void CloneRemap::Sort() { std::sort(copies.begin(), copies.end(), OwnedBefore); }

// Finds the copy that stands for an original, or null when the original lies outside the copied
// tree. The pointer may aim inside the original: one 24 bytes from its start comes back as one 24
// bytes from the copy's start.
std::shared_ptr<void> CloneRemap::CopyOf(const std::shared_ptr<void>& original) const {
  auto it = std::lower_bound(copies.begin(), copies.end(), original,
                             [](const Copy& entry, const std::shared_ptr<void>& key) { return entry.original.owner_before(key); });
  // lower_bound gives the first entry not ordered before the key; it is a match only if the key is
  // not ordered before it either.
  if (it == copies.end() || original.owner_before(it->original)) return nullptr;
  const std::ptrdiff_t offset = static_cast<const char*>(original.get()) - static_cast<const char*>(it->originalStart);
  // Shares ownership with the whole copy while pointing at the part inside it.
  return std::shared_ptr<void>(it->copy, static_cast<char*>(it->copyStart) + offset);
}

}  // namespace detail

// ---------------------------------------------------------------- world

World::World() { g_current = this; }

World::~World() {
  // Routines first: their frames may hold handles into objects.
  for (auto& e : routines_)
    if (e->top) e->top.destroy();
  routines_.clear();
  // Only roots are marked here, since marking goes down to the children by itself.
  for (auto& o : objects_)
    if (!o->parent_) MarkDestroyed(*o);
  // Runs OnDisable and OnDestroy while the lists and systems below still exist.
  RemoveDestroyed();
  objects_.clear();
  components_.clear();
  registries_.clear();
  memberships_.clear();
  fixedUpdaters_.clear();
  updaters_.clear();
  templates_.clear();
  systems_.clear();
  if (g_current == this) g_current = nullptr;
}

// Needs a living world; where there may be none, CurrentOrNull is the one to ask.
World& World::Current() { return *g_current; }
World* World::CurrentOrNull() { return g_current; }

void World::AddStaticReset(std::function<void()> reset) { StaticResets().push_back(std::move(reset)); }
void World::ResetStatics() {
  for (auto& r : StaticResets()) r();
}

// Objects and components draw their serials from one rising counter, which gives RemoveDestroyed
// its creation order.
void World::Register(const std::shared_ptr<Object>& o) {
  o->world_ = this;
  o->serial_ = ++serials_;
  objects_.push_back(o);
}

// Casts only the first component of each class and keeps the byte offsets, which are the same for
// every object of that exact class. Pointers to the registries stay valid because an unordered_map
// does not move its elements when it grows.
const std::vector<World::Membership>& World::MembershipsOf(Component& c) {
  auto [it, fresh] = memberships_.try_emplace(typeid(c));
  if (fresh)
    for (auto& [type, registry] : registries_)
      if (void* t = registry.cast(&c))
        it->second.push_back({&registry, static_cast<char*>(t) - reinterpret_cast<char*>(&c)});
  return it->second;
}

void World::Track(Component& c) {
  for (const Membership& m : MembershipsOf(c))
    m.registry->members.emplace_back(&c, reinterpret_cast<char*>(&c) + m.offset);
  const unsigned hooks = c.OverriddenHooks();
  if (hooks & Component::kFixedUpdateHook) fixedUpdaters_.push_back(&c);
  if (hooks & Component::kUpdateHook) updaters_.push_back(&c);
}

const World::TypeRegistry& World::MakeRegistry(std::type_index type, void* (*cast)(Component*)) const {
  TypeRegistry& registry = registries_[type];
  registry.cast = cast;
  // The lists cached so far lack the new registry, so components made later would be left out of
  // it.
  memberships_.clear();
  // Enters the components that already exist; later ones come in through Track.
  for (const auto& c : components_)
    if (void* t = cast(c.get())) registry.members.emplace_back(c.get(), t);
  return registry;
}

// Reads destroyed_ through raw pointers, so it must run before the components are freed. It also
// drops those destroyed during the current pass, which stay in components_ until the next.
void World::ForgetDestroyed() {
  for (auto& [type, registry] : registries_)
    std::erase_if(registry.members, [](const std::pair<Component*, void*>& m) { return m.first->destroyed_; });
  std::erase_if(fixedUpdaters_, [](const Component* c) { return c->destroyed_; });
  std::erase_if(updaters_, [](const Component* c) { return c->destroyed_; });
}

void World::RegisterComponent(const std::shared_ptr<Component>& c) {
  c->serial_ = ++serials_;
  components_.push_back(c);
  Track(*c);
  Object& o = *c->object_;
  // On an object still waiting for activation the component waits too, and FlushActivation wakes
  // it. Otherwise Awake and OnEnable may run before this returns.
  if (!o.pendingActivation_) RefreshComponent(*c, o.ActiveInHierarchy());
}

Object* World::CreateObject(const std::string& name, Object* parent) {
  if (parent && parent->template_) return CreateTemplate(name, parent);
  auto o = std::make_shared<Object>();
  o->name = name;
  o->parent_ = parent;
  if (parent) parent->children_.push_back(o);
  o->pendingActivation_ = buildDepth_ > 0;
  if (o->pendingActivation_) awaitingActivation_.push_back(o.get());
  Register(o);
  return o.get();
}

// A template is never put into objects_ and its components never into the registries, so finds and
// frame hooks pass it by. Roots are owned by templates_, children by their parent.
Object* World::CreateTemplate(const std::string& name, Object* parent) {
  auto o = std::make_shared<Object>();
  o->name = name;
  o->world_ = this;
  o->template_ = true;
  o->parent_ = parent;
  if (parent) parent->children_.push_back(o);
  else templates_.push_back(o);
  return o.get();
}

Object* World::FindTemplate(const std::string& name) const {
  for (auto& t : templates_)
    if (t->name == name) return t.get();
  return nullptr;
}

// Copies depth first and notes each original with its copy. Nothing is registered or woken here;
// AdoptClone does that once the whole tree exists.
std::shared_ptr<Object> World::CloneTree(const Object& src, detail::CloneRemap& remap) {
  auto o = std::make_shared<Object>();
  o->name = src.name;
  o->tag = src.tag;
  o->layer = src.layer;
  o->activeSelf_ = src.activeSelf_;
  o->localPosition_ = src.localPosition_;
  o->localRotation_ = src.localRotation_;
  o->localScale_ = src.localScale_;
  o->Stamp();
  remap.copies.push_back({src.weak_from_this(), &src, o, o.get()});
  for (auto& c : src.components_) {
    if (c->destroyed_) continue;
    auto copy = c->Clone();
    copy->object_ = o.get();
    // The cast to void gives the start of the complete object, so an offset measured in the
    // original also holds in the copy, wherever Component sits inside the class.
    remap.copies.push_back({c, dynamic_cast<const void*>(c.get()), copy, dynamic_cast<void*>(copy.get())});
    o->components_.push_back(copy);
  }
  for (auto& child : src.children_) {
    if (child->destroyed_) continue;
    auto cc = CloneTree(*child, remap);
    cc->parent_ = o.get();
    o->children_.push_back(cc);
  }
  return o;
}

// Takes a parent before its children, so serials and the order of waking follow the tree from the
// top down.
void World::AdoptClone(Object& o) {
  o.pendingActivation_ = true;
  awaitingActivation_.push_back(&o);
  Register(o.shared_from_this());
  for (auto& c : o.components_) {
    c->serial_ = ++serials_;
    components_.push_back(c);
    Track(*c);
  }
  for (auto& child : o.children_) AdoptClone(*child);
}

Object* World::Instantiate(const Object& source, Object* parent) {
  if (parent && parent->template_) {
    Warn("engine: cannot instantiate \"%s\" into a template", source.name.c_str());
    return nullptr;
  }
  // A copy made while another is being made (from a copy constructor) gets its own lists.
  if (remapDepth_ == remaps_.size()) remaps_.push_back(std::make_unique<detail::CloneRemap>());
  // The list may grow during a nested copy, but each entry is allocated on its own, so this
  // reference stays good.
  detail::CloneRemap& remap = *remaps_[remapDepth_++];
  remap.Clear();
  detail::CloneRemap* previous = detail::ActiveRemap();
  detail::ActiveRemap() = &remap;
  std::shared_ptr<Object> copy = CloneTree(source, remap);
  // Puts the outer copy's map back, so that a nested copy does not cut it off.
  detail::ActiveRemap() = previous;
  remap.Sort();
  // Waits for the whole tree and the sort, so a fix can look up any original in the tree, even one
  // copied after the handle's owner.
  for (size_t i = 0; i < remap.pending.size(); ++i)
    if (void* handle = remap.pending[i].handle) remap.pending[i].fix(handle, remap);
  remap.Clear();
  --remapDepth_;

  copy->parent_ = parent;
  if (parent) parent->children_.push_back(copy);
  ++buildDepth_;
  AdoptClone(*copy);
  --buildDepth_;
  // Inside a larger build the flush is left to the outermost level.
  if (buildDepth_ == 0) FlushActivation();
  return copy.get();
}

Object* World::Instantiate(const Object& source, Vec3 position, float rotation) {
  // The extra level keeps the inner call from waking the copy before it is placed. Outside a build
  // the depth goes 1, 2, 1, 0, and the flush comes after the position is set.
  ++buildDepth_;
  Object* o = Instantiate(source, nullptr);
  --buildDepth_;
  if (!o) return nullptr;
  o->localPosition_ = position;
  o->localRotation_ = rotation;
  o->Stamp();
  if (buildDepth_ == 0) FlushActivation();
  return o;
}

void World::FlushActivation() {
  // Awake and OnEnable of a whole new tree run once it is complete, in build order.
  auto waiting = std::move(awaitingActivation_);
  // Callbacks below may build and flush trees of their own, which must go into a fresh list.
  awaitingActivation_.clear();
  for (Object* o : waiting) {
    // Cleared only at the object's own turn: a component that an earlier callback adds to a
    // waiting object is woken here with the others, not at once.
    o->pendingActivation_ = false;
    if (o->destroyed_) continue;
    auto comps = o->components_;
    for (auto& c : comps) RefreshComponent(*c, o->ActiveInHierarchy());
  }
}

// Walks copies of the lists because callbacks may change them, and looks at the state again before
// each component, since the one before may have switched off or destroyed the object. A child
// moved elsewhere meanwhile is skipped.
void World::Refresh(Object& o, bool parentActive) {
  bool active = parentActive && o.activeSelf_ && !o.destroyed_;
  auto comps = o.components_;
  for (auto& c : comps) RefreshComponent(*c, active && o.activeSelf_ && !o.destroyed_);
  auto children = o.children_;
  for (auto& child : children)
    if (child->parent_ == &o) Refresh(*child, active && o.ActiveInHierarchy());
}

// Brings one component in line with its object. enabledState_ records what the component was last
// told, so OnEnable and OnDisable run only on a change, and calling this again is harmless. A
// disabled component on an active object still gets Awake.
void World::RefreshComponent(Component& c, bool objectActive) {
  if (c.destroyed_ || !c.object_) return;
  if (objectActive && !c.awoken_) {
    c.awoken_ = true;
    c.Awake();
    // Awake may have switched off or destroyed its object, so the state passed in is out of date.
    objectActive = c.object_->ActiveInHierarchy();
    if (c.destroyed_) return;
  }
  bool want = objectActive && c.enabled_ && c.awoken_;
  if (want && !c.enabledState_) {
    c.enabledState_ = true;
    // Enabled, disabled and enabled again before its Start, a component still has one place in the
    // queue.
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      startQueue_.push_back(&c);
    }
    c.OnEnable();
  } else if (!want && c.enabledState_) {
    c.enabledState_ = false;
    StopRoutinesOf(&c);
    c.OnDisable();
  }
}

void World::Destroy(Object* object) {
  if (!object || object->destroyed_) return;
  if (object->template_) {
    Warn("engine: templates are not destroyed (\"%s\")", object->name.c_str());
    return;
  }
  MarkDestroyed(*object);
}

void World::MarkDestroyed(Object& o) {
  destroyedTops_.push_back(&o);
  MarkTree(o);
}

// Flags and routines change at once, so finds skip the tree from now on; OnDisable and OnDestroy
// wait for RemoveDestroyed.
void World::MarkTree(Object& o) {
  o.destroyed_ = true;
  anyDestroyed_ = true;
  for (auto& c : o.components_) {
    c->destroyed_ = true;
    StopRoutinesOf(c.get());
  }
  for (auto& child : o.children_) MarkTree(*child);
}

void World::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  component->destroyed_ = true;
  anyDestroyed_ = true;
  destroyedAlone_.push_back(component);
  StopRoutinesOf(component);
}

// Each flag is cleared before its callback, so neither runs twice. A component that never woke
// gets no OnDestroy.
void World::FinishComponent(Component& c) {
  if (c.enabledState_) {
    c.enabledState_ = false;
    c.OnDisable();
  }
  if (c.awoken_) {
    c.awoken_ = false;
    c.OnDestroy();
  }
  // Comes after the callbacks, so that a routine started in one of them is stopped too.
  StopRoutinesOf(&c);
}

void World::RemoveNow(Object& o) {
  // A callback may add to or take from the lists being walked, so each walk goes over a
  // copy. The copies share one stack that keeps its capacity from frame to frame: a level
  // reads only its own slice, by index, since the levels below push past it.
  o.removed_ = true;
  const size_t compsAt = removingComponents_.size();
  removingComponents_.insert(removingComponents_.end(), o.components_.begin(), o.components_.end());
  const size_t compsEnd = removingComponents_.size();
  for (size_t i = compsAt; i < compsEnd; ++i) {
    // destroyed_ means marked, removed_ means that the callbacks' turn has come; the final erase
    // goes by removed_.
    removingComponents_[i]->removed_ = true;
    FinishComponent(*removingComponents_[i]);
  }
  removingComponents_.resize(compsAt);

  const size_t childrenAt = removingObjects_.size();
  removingObjects_.insert(removingObjects_.end(), o.children_.begin(), o.children_.end());
  const size_t childrenEnd = removingObjects_.size();
  // With two children at 0 and 1, the first child's own three take 2 to 4 and are cut off again
  // before index 1 is read.
  for (size_t i = childrenAt; i < childrenEnd; ++i) RemoveNow(*removingObjects_[i]);
  removingObjects_.resize(childrenAt);
}

void World::RemoveDestroyed() {
  // OnDestroy may destroy more; repeat until nothing new is marked.
  for (int guard = 0; anyDestroyed_ && guard < 64; ++guard) {
    // Cleared before the callbacks, so a destroy inside one asks for another pass. After 64 passes
    // the flag stays set and the rest waits for the next call.
    anyDestroyed_ = false;
    // Held until the end of the pass, which keeps the removed alive while they are unlinked.
    std::vector<std::shared_ptr<Object>>& roots = removedRoots_;
    std::vector<std::shared_ptr<Component>>& loose = removedLoose_;
    // Only what was destroyed since the last pass is looked at; what the callbacks below destroy
    // is noted for the next, and stays in the lists until then (it once left them with the rest
    // unfinished: no OnDisable, no OnDestroy, its body left behind in the physics). Each list
    // goes in creation order, as the callbacks always have.
    takenTops_.swap(destroyedTops_);
    // The taken lists were emptied by the last pass, so the swap also leaves empty lists for the
    // callbacks to fill.
    takenAlone_.swap(destroyedAlone_);
    std::sort(takenTops_.begin(), takenTops_.end(),
              [](const Object* a, const Object* b) { return a->serial_ < b->serial_; });
    // Equal serials are neighbours after the sort, so an object noted twice is kept once.
    takenTops_.erase(std::unique(takenTops_.begin(), takenTops_.end()), takenTops_.end());
    // When a child and then its parent are destroyed in one frame, both are noted, but only the
    // parent becomes a root; RemoveNow reaches the child from there.
    for (Object* o : takenTops_)
      if (o->destroyed_ && !(o->parent_ && o->parent_->destroyed_)) roots.push_back(o->shared_from_this());
    for (auto& r : roots) RemoveNow(*r);
    std::sort(takenAlone_.begin(), takenAlone_.end(),
              [](const Component* a, const Component* b) { return a->serial_ < b->serial_; });
    for (Component* c : takenAlone_)
      if (!c->object_->destroyed_) loose.push_back(c->shared_from_this());
    for (auto& c : loose) {
      c->removed_ = true;
      FinishComponent(*c);
    }

    // The queue holds raw pointers, so it is cleaned before the components are freed.
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                     [](Component* c) { return c->destroyed_; }),
                      startQueue_.end());
    for (auto& r : roots)
      if (Object* p = r->parent_) {
        auto& s = p->children_;
        s.erase(std::remove(s.begin(), s.end(), r), s.end());
        r->parent_ = nullptr;
      }
    for (auto& c : loose) {
      auto& s = c->object_->components_;
      s.erase(std::remove(s.begin(), s.end(), c), s.end());
    }
    ForgetDestroyed();
    // Goes by removed_, so what a callback has just destroyed stays until its own OnDisable and
    // OnDestroy have run.
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](const std::shared_ptr<Component>& c) { return c->removed_; }),
                      components_.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::shared_ptr<Object>& o) { return o->removed_; }),
                   objects_.end());
    roots.clear();
    loose.clear();
    takenTops_.clear();
    takenAlone_.clear();
  }
}

Object* World::FindWithTag(const std::string& tag) const {
  for (auto& o : objects_)
    if (o->tag == tag && o->ActiveInHierarchy()) return o.get();
  return nullptr;
}

std::vector<Object*> World::FindObjectsWithTag(const std::string& tag) const {
  std::vector<Object*> out;
  for (auto& o : objects_)
    if (o->tag == tag && o->ActiveInHierarchy()) out.push_back(o.get());
  return out;
}

Object* World::FindObject(const std::string& name) const {
  for (auto& o : objects_)
    if (o->name == name && o->ActiveInHierarchy()) return o.get();
  return nullptr;
}

std::vector<Object*> World::Templates() const {
  std::vector<Object*> out;
  for (auto& t : templates_)
    if (!t->destroyed_) out.push_back(t.get());
  return out;
}

void World::AddSceneBuiltHook(SceneBuilder hook) { sceneBuiltHooks_.push_back(std::move(hook)); }

std::vector<Object*> World::AllObjects() const {
  std::vector<Object*> out;
  for (auto& o : objects_)
    if (!o->destroyed_) out.push_back(o.get());
  return out;
}

// ---------------------------------------------------------------- time and frame

void World::SetTimeSettings(float timeScale, float fixedStep) {
  // Written as a negated test so that NaN is refused too. Zero passes: either value at zero stops
  // the physics steps in RunFrame.
  if (!(timeScale >= 0) || !(fixedStep >= 0)) {
    Warn("engine: time settings %g/%g refused", timeScale, fixedStep);
    return;
  }
  // What waits in the accumulator is the part of a step not yet simulated; it stays the same
  // part of the new step. Kept as seconds, a switch to a much smaller step (slow motion, the
  // saw's attack) would spend the old step's leftover at once: a frame of twenty steps.
  if (fixedStep > 0 && time.fixedDeltaTime > 0) accumulator_ *= fixedStep / time.fixedDeltaTime;
  time.timeScale = timeScale;
  time.fixedDeltaTime = fixedStep;
  ++time.settingsVersion;
}

void World::RunStarts() {
  // A Start may enable further components, so this repeats until none is queued.
  while (!startQueue_.empty()) {
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (Component* c : queue) {
      // Cleared even for a component passed over below, or enabling it later would not queue it
      // again.
      c->startQueued_ = false;
      if (c->destroyed_ || c->started_) continue;
      if (!c->enabledState_) continue;  // queued again when it is next enabled
      c->started_ = true;
      c->Start();
    }
  }
}

template <class F>
void World::ForEachLiveComponent(const std::vector<Component*>& list, F&& f) {
  // Components added during the pass wait for the next; none is freed before the frame ends.
  const size_t n = list.size();
  // Goes by index because a callback that adds a component may make the list move its storage.
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i];
    if (c->started_ && c->enabledState_ && !c->destroyed_) f(*c);
  }
}

void World::RunFrame(float realDt) {
  // Turns NaN as well as negative time into a frame of no length.
  if (!(realDt >= 0)) realDt = 0;
  realDt = std::min(realDt, Time::kMaxFrameTime);
  Time& t = time;
  t.inFrame = true;

  if (pendingScene_ >= 0) DoSceneLoad();
  input.Sample();
  for (auto& s : systems_) s->AfterInput();

  t.unscaledDeltaTime = realDt;
  t.unscaledTime += realDt;
  float scaled = realDt * t.timeScale;

  // Capped again after scaling: a frame of 1/3 s at time scale 3 moves the clock by 1 s but adds
  // only 1/3 s of physics.
  accumulator_ += std::min(scaled, Time::kMaxFrameTime);
  int steps = 0;
  // With a step of 0.02, a frame of 0.05 s on an empty accumulator runs two steps and leaves about
  // 0.01 for the next frame.
  while (t.fixedDeltaTime > 0 && t.timeScale > 0 && accumulator_ >= t.fixedDeltaTime) {
    if (++steps > Time::kMaxStepsPerFrame) {
      // Drops the time still owed; carried over, it would burden the next frame as well.
      accumulator_ = 0;
      break;
    }
    accumulator_ -= t.fixedDeltaTime;
    t.inPhysicsStep = true;
    t.deltaTime = t.fixedDeltaTime;
    // Run in each step, so a component enabled in one step has had its Start before FixedUpdate in
    // the next.
    RunStarts();
    ForEachLiveComponent(fixedUpdaters_, [](Component& c) { c.FixedUpdate(); });
    for (auto& s : systems_) s->PhysicsStep(t.fixedDeltaTime);
    ++t.physicsStepCount;
    ResumeWaiting(WaitKind::PhysicsStep);
    t.inPhysicsStep = false;
  }
  if (t.timeScale <= 0 || t.fixedDeltaTime <= 0) accumulator_ = 0;

  // Replaces the fixed step that the physics loop left in deltaTime.
  t.deltaTime = scaled;
  t.time += scaled;
  RunStarts();
  ForEachLiveComponent(updaters_, [](Component& c) { c.Update(); });
  ResumeWaiting(WaitKind::NextFrame);

  for (auto& s : systems_) s->Render();

  inEndOfFrame_ = true;
  ResumeWaiting(WaitKind::EndOfFrame);
  inEndOfFrame_ = false;
  // Comes after drawing and the end-of-frame routines, so an object destroyed earlier in the frame
  // stays in memory until here.
  RemoveDestroyed();
  CollectFinishedRoutines();
  for (auto& s : systems_) s->AfterFrame();
  // After frame 0 this is 1, so WaitOrigin gives 0 for a wait begun between the two frames.
  ++t.frameCount;
  t.inFrame = false;
}

}  // namespace hm
