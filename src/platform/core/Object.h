#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace hm {

class World;

/// A scene object (or a template's object): name, tag, layer, active flag,
/// transform, ordered children and components.
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object() = default;
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  /// Root objects only: kept when another scene loads.
  bool surviveLoads = false;

  World* world() const { return world_; }
  bool IsTemplate() const { return template_; }
  bool IsDestroyed() const { return destroyed_; }
  Handle<Object> GetHandle() { return Handle<Object>(shared_from_this()); }

  // --- activity
  bool ActiveSelf() const { return activeSelf_; }
  /// Active and all parents active, in a scene (templates never are).
  bool ActiveInHierarchy() const;
  /// Runs OnEnable/OnDisable (and Awake the first time) through the subtree.
  void SetActive(bool active);

  // --- hierarchy
  Object* Parent() const { return parent_; }
  Object* Root();
  int ChildCount() const { return static_cast<int>(children_.size()); }
  /// Child by index, or null when out of range.
  Object* GetChild(int index) const;
  /// Direct child by name, or a path of names joined by '/'; null if none.
  Object* Find(const std::string& path) const;
  int SiblingIndex() const;
  /// Re-parents (null: to the root). keepWorld keeps the world placement.
  void SetParent(Object* parent, bool keepWorld = true);

  // --- transform (rotation about z in degrees)
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Stamp();
  }
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    Stamp();
  }
  Vec2 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec2 s) {
    localScale_ = s;
    Stamp();
  }
  Vec3 Position() const;
  void SetPosition(Vec3 p);
  void SetPosition(Vec2 p) { SetPosition(Vec3(p, Position().z)); }
  float Rotation() const;
  void SetRotation(float degrees);
  /// World scale, ignoring any skew from rotated non-uniform parents.
  Vec2 LossyScale() const;
  Affine LocalToWorld() const;
  Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return LocalToWorld().Inverse().Apply(world); }
  /// World direction of the local x axis.
  Vec2 Right() const { return Vec2{1, 0}.Rotated(Rotation()); }
  Vec2 Up() const { return Vec2{0, 1}.Rotated(Rotation()); }
  /// When the local transform (or the parent) was last set: every setter takes the next value
  /// of one count shared by all objects, so that physics can tell which bodies someone placed
  /// since it last looked, without working out every body's pose.
  std::uint64_t TransformStamp() const { return transformStamp_; }
  /// The latest value of that count.
  static std::uint64_t TransformClock() { return transformClock_; }

  // --- components
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  /// Adds a copy of an existing component (fields included).
  Component* AddComponentCopy(const Component& source);
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  /// f(T*) for each of those, in the same order, without building a list.
  template <class T, class F> void ForEachComponent(F&& f) const;
  /// This object first, then its descendants depth-first; only active ones unless includeInactive.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// f(T*) for each of those, in the same order, without building a list.
  template <class T, class F> void ForEachComponentInChildren(F&& f, bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

 private:
  friend class World;
  friend class Component;
  Component* Attach(std::shared_ptr<Component> c);
  void Stamp() { transformStamp_ = ++transformClock_; }

  World* world_ = nullptr;
  bool template_ = false;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool removed_ = false;  ///< its removal ran: it leaves the world's lists
  bool pendingActivation_ = false;
  Object* parent_ = nullptr;
  std::vector<std::shared_ptr<Object>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  Vec3 localPosition_;
  float localRotation_ = 0;
  Vec2 localScale_{1, 1};
  std::uint64_t transformStamp_ = 0;
  std::uint64_t serial_ = 0;  ///< entry order into its world, so removals keep creation order
  inline static std::uint64_t transformClock_ = 0;
};

template <class T>
T* Object::GetComponent() const {
  for (auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
  std::vector<T*> out;
  ForEachComponent<T>([&out](T* t) { out.push_back(t); });
  return out;
}

template <class T, class F>
void Object::ForEachComponent(F&& f) const {
  for (size_t i = 0; i < components_.size(); ++i)
    if (!components_[i]->destroyed_)
      if (auto* t = dynamic_cast<T*>(components_[i].get())) f(t);
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy() && !template_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto& child : children_)
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  ForEachComponentInChildren<T>([&out](T* t) { out.push_back(t); }, includeInactive);
  return out;
}

template <class T, class F>
void Object::ForEachComponentInChildren(F&& f, bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy() && !template_) return;
  ForEachComponent<T>(f);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachComponentInChildren<T>(f, includeInactive);
}

template <class T>
T* Object::GetComponentInParent() const {
  for (const Object* o = this; o; o = o->parent_)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class T, class... Args>
T* Object::AddComponent(Args&&... args) {
  return static_cast<T*>(Attach(std::make_shared<T>(std::forward<Args>(args)...)));
}

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

}  // namespace hm
