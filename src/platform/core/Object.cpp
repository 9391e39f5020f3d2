/*
 * Keeps a tree of objects whose transforms are stored relative to the parent, with world values
 * worked out on demand by walking up the parents. Parents own their children through shared
 * pointers, while the link back up is a plain pointer. Changes to activity, parent or components
 * are passed on to the world, except for templates and objects in no world. Transform setters also
 * take a new stamp, which marks the object as moved.
 */
#include "platform/core/Object.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/World.h"
#include "platform/core/Log.h"

namespace hm {

bool Object::ActiveInHierarchy() const {
  if (template_ || destroyed_) return false;
  for (const Object* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return world_ != nullptr;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // With an activation pending, only the flag is recorded here and no refresh runs.
  if (template_ || !world_ || pendingActivation_) return;
  world_->Refresh(*this, parent_ ? parent_->ActiveInHierarchy() : true);
}

Object* Object::Root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

Object* Object::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

// Takes one path part per pass and descends into the first live child of that name. It never
// backtracks: for "a/b" with two children named "a", only the first is searched for "b". An empty
// path looks for a child with an empty name.
Object* Object::Find(const std::string& path) const {
  const Object* at = this;
  size_t start = 0;
  while (at && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Object* next = nullptr;
    for (auto& c : at->children_)
      if (c->name == part && !c->destroyed_) { next = c.get(); break; }
    at = next;
    if (slash == std::string::npos) return const_cast<Object*>(at);
    start = slash + 1;
  }
  return nullptr;
}

int Object::SiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Object::SetParent(Object* parent, bool keepWorld) {
  if (parent == parent_) return;
  // Both checks come before any change, so a refused call leaves the tree as it was. A cycle would
  // make every walk up the parents endless.
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) {
      Warn("engine: cannot make \"%s\" a child of its own descendant", name.c_str());
      return;
    }
  if (parent && parent->template_ != template_) {
    Warn("engine: cannot mix template and scene objects (\"%s\")", name.c_str());
    return;
  }
  // World values must be read before parent_ changes, since they are computed through the old
  // parent.
  Vec3 pos = Position();
  float rot = Rotation();
  Vec2 scale = LossyScale();
  // Holds a reference while the erase below drops the old parent's one, which could be the last.
  std::shared_ptr<Object> self = shared_from_this();
  if (parent_) {
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), self), s.end());
  }
  parent_ = parent;
  Stamp();
  if (parent_) parent_->children_.push_back(self);
  // Taken out of a destroyed tree, it is the top of its own now.
  if (destroyed_ && world_ && !template_) world_->destroyedTops_.push_back(this);
  if (keepWorld) {
    SetPosition(pos);
    SetRotation(rot);
    Vec2 ps = parent_ ? parent_->LossyScale() : Vec2{1, 1};
    // World scale 2 under a parent of scale 4 is stored as 0.5. A zero parent scale can't be
    // divided out, so the world scale is stored unchanged.
    localScale_ = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y};
  }
  if (world_ && !template_ && !pendingActivation_)
    world_->Refresh(*this, parent_ ? parent_->ActiveInHierarchy() : true);
}

Affine Object::LocalToWorld() const {
  Affine local = Affine::Trs(localPosition_.xy(), localRotation_, localScale_);
  return parent_ ? parent_->LocalToWorld() * local : local;
}

Vec3 Object::Position() const {
  if (!parent_) return localPosition_;
  Vec2 p = parent_->LocalToWorld().Apply(localPosition_.xy());
  // Depth adds up along the parents, untouched by their rotation or scale.
  return {p, parent_->Position().z + localPosition_.z};
}

void Object::SetPosition(Vec3 p) {
  Stamp();
  if (!parent_) {
    localPosition_ = p;
    return;
  }
  Vec2 local = parent_->LocalToWorld().Inverse().Apply(p.xy());
  localPosition_ = {local, p.z - parent_->Position().z};
}

float Object::Rotation() const {
  float r = localRotation_;
  for (const Object* o = parent_; o; o = o->parent_) r += o->localRotation_;
  return r;
}

void Object::SetRotation(float degrees) {
  Stamp();
  // Rotations add up along the parents, so a world angle of 90 under a parent at 30 is stored as
  // 60.
  localRotation_ = parent_ ? degrees - parent_->Rotation() : degrees;
}

Vec2 Object::LossyScale() const {
  Vec2 s = localScale_;
  for (const Object* o = parent_; o; o = o->parent_) s = {s.x * o->localScale_.x, s.y * o->localScale_.y};
  return s;
}

Component* Object::Attach(std::shared_ptr<Component> c) {
  // The owner is set before the world is told, so registration already sees a component that
  // belongs to an object.
  c->object_ = this;
  components_.push_back(c);
  if (world_ && !template_) world_->RegisterComponent(c);
  return c.get();
}

Component* Object::AddComponentCopy(const Component& source) { return Attach(source.Clone()); }

}  // namespace hm
