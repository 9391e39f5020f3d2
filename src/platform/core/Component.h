#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace hm {

class Object;
class World;
class Collider;
struct Collision;

/// A behaviour attached to an object. Hooks run in this order: Awake (once),
/// OnEnable (each time it becomes active), OnSceneLoaded, Start (once, before
/// its first physics step or frame), FixedUpdate, Update, OnTriggerEnter and
/// OnCollisionEnter, OnDisable, OnDestroy.
class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  /// Copies only the authored state; a copy belongs to no object until attached.
  Component(const Component& o) : std::enable_shared_from_this<Component>(), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  /// A copy of this component with all its field values, for instancing.
  virtual std::shared_ptr<Component> Clone() const = 0;

  Object& object() const { return *object_; }
  World& world() const;
  template <class T> T* GetComponent() const;
  template <class T> Handle<T> HandleOf() { return Handle<T>(std::static_pointer_cast<T>(shared_from_this())); }
  std::weak_ptr<Component> WeakSelf() { return weak_from_this(); }

  bool enabled() const { return enabled_; }
  /// Turning a component off runs OnDisable and ends the routines it owns.
  void SetEnabled(bool on);
  /// Enabled, on an object active in the scene, and not destroyed.
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }

  /// Runs the routine at once up to its first wait; this component owns it.
  /// Refused (and the routine dropped) when this component is not active.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  /// The per-step hooks a class overrides (FixedUpdateHook, UpdateHook): the world visits a
  /// component each step only for those. ComponentOf works it out; by hand, say all.
  static constexpr unsigned kFixedUpdateHook = 1, kUpdateHook = 2;
  virtual unsigned OverriddenHooks() const { return kFixedUpdateHook | kUpdateHook; }

  // --- hooks
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnSceneLoaded(int sceneIndex) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class World;
  friend class Object;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledState_ = false;  ///< OnEnable delivered and not yet undone by OnDisable
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  bool removed_ = false;  ///< its removal ran: it leaves the world's lists
  /// Ever started a routine: the others (most components) need no search of the world's
  /// routines when they are disabled or destroyed.
  bool startedRoutines_ = false;
  std::uint64_t serial_ = 0;  ///< entry order into its world, so removals keep creation order
};

/// Base for concrete components: supplies Clone from the copy constructor.
/// Family bases chain: `class Blade_1 : public ComponentOf<Blade_1, Blade>`.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  using Base::Base;
  std::shared_ptr<Component> Clone() const override {
    return std::make_shared<Derived>(static_cast<const Derived&>(*this));
  }
  /// A hook not overridden anywhere below Component still names Component's own.
  unsigned OverriddenHooks() const override {
    unsigned hooks = 0;
    if constexpr (!std::is_same_v<decltype(&Derived::FixedUpdate), decltype(&Component::FixedUpdate)>)
      hooks |= Component::kFixedUpdateHook;
    if constexpr (!std::is_same_v<decltype(&Derived::Update), decltype(&Component::Update)>)
      hooks |= Component::kUpdateHook;
    return hooks;
  }
};

template <class Self, class... Args, class>
Routine::promise_type::promise_type(Self& self, Args&...)
    : code(static_cast<Component&>(self).WeakSelf()), hasCode(true) {}

}  // namespace hm
