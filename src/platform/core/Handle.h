#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>

namespace hm {

class Object;
class Component;

namespace detail {

/// While a template is being copied, handles that are copied along are
/// collected here so that, once the whole tree exists, those pointing inside
/// the template can be re-pointed at the copy's counterparts.
struct CloneRemap {
  std::unordered_map<const void*, std::shared_ptr<Object>> objects;
  std::unordered_map<const void*, std::shared_ptr<Component>> components;
  std::unordered_map<void*, std::function<void()>> pending;
};

inline CloneRemap*& ActiveRemap() {
  static CloneRemap* active = nullptr;
  return active;
}

}  // namespace detail

/// A reference to an object or component that tests as none once its target
/// has been removed. Never dangles.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const std::shared_ptr<T>& p) : ptr_(p) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const std::shared_ptr<U>& p) : ptr_(std::shared_ptr<T>(p)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& o) : ptr_(o.Weak()) {}

  Handle(const Handle& o) : ptr_(o.ptr_) { Track(); }
  Handle(Handle&& o) noexcept : ptr_(std::move(o.ptr_)) { Track(); }
  Handle& operator=(const Handle& o) { ptr_ = o.ptr_; return *this; }
  Handle& operator=(Handle&& o) noexcept { ptr_ = std::move(o.ptr_); return *this; }
  ~Handle() {
    if (auto* r = detail::ActiveRemap()) r->pending.erase(this);
  }

  /// The target, or null once it is gone. Valid until the end of the frame.
  T* Get() const { return ptr_.lock().get(); }
  std::shared_ptr<T> Lock() const { return ptr_.lock(); }
  const std::weak_ptr<T>& Weak() const { return ptr_; }
  explicit operator bool() const { return !ptr_.expired(); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  void Reset() { ptr_.reset(); }
  template <class U>
  bool operator==(const Handle<U>& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator==(std::nullptr_t) const { return !*this; }

 private:
  void Track();
  std::weak_ptr<T> ptr_;
};

template <class T>
void Handle<T>::Track() {
  auto* remap = detail::ActiveRemap();
  if (!remap || ptr_.expired()) return;
  remap->pending[this] = [this, remap] {
    auto old = ptr_.lock();
    if (!old) return;
    const void* key = dynamic_cast<const void*>(old.get());
    if constexpr (std::is_base_of_v<Object, T>) {
      auto it = remap->objects.find(key);
      if (it != remap->objects.end()) ptr_ = std::static_pointer_cast<T>(it->second);
    } else {
      auto it = remap->components.find(key);
      if (it != remap->components.end()) ptr_ = std::dynamic_pointer_cast<T>(it->second);
    }
  };
}

}  // namespace hm
