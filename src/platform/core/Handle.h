#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace hm {

class Object;
class Component;

namespace detail {

/// While a template is being copied, handles that are copied along are
/// collected here so that, once the whole tree exists, those pointing inside
/// the template can be re-pointed at the copy's counterparts. Flat lists, kept
/// by the world between copies, so that copying allocates only the copy.
/// Originals are found by their owner and copies handed out untyped, so that a
/// handle needs no more than a declaration of the class it points at.
struct CloneRemap {
  using Fix = void (*)(void* handle, const CloneRemap& remap);
  struct Pending {
    void* handle = nullptr;  ///< null once that handle is gone
    Fix fix = nullptr;
  };
  /// An object or component of the template and its copy, each by its most derived address.
  struct Copy {
    std::weak_ptr<const void> original;
    const void* originalStart = nullptr;
    std::shared_ptr<void> copy;
    void* copyStart = nullptr;
  };
  /// Ordered by the original's owner once Sort() ran.
  std::vector<Copy> copies;
  std::vector<Pending> pending;

  void Clear() {
    copies.clear();
    pending.clear();
  }
  /// Orders the list for the lookup below.
  void Sort();
  /// The copy of the object or component that owns original, as the same part of it that original
  /// points at (a copy has its original's type and layout); null when it lay outside the template.
  std::shared_ptr<void> CopyOf(const std::shared_ptr<void>& original) const;
  /// A handle that goes away before the fixes run is dropped from them.
  void Forget(void* handle) {
    for (size_t i = pending.size(); i-- > 0;)
      if (pending[i].handle == handle) {
        pending[i].handle = nullptr;
        return;
      }
  }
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
    if (auto* r = detail::ActiveRemap()) r->Forget(this);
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
  // Only conversions to and from void*, so that T may be a declared class.
  remap->pending.push_back({this, [](void* handle, const detail::CloneRemap& r) {
                              Handle& h = *static_cast<Handle*>(handle);
                              std::shared_ptr<void> old = h.ptr_.lock();
                              if (!old) return;
                              if (auto copy = r.CopyOf(old)) h.ptr_ = std::static_pointer_cast<T>(copy);
                            }});
}

}  // namespace hm
