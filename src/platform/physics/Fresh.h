#pragma once
#include <utility>

namespace hm {

/// Run-time state of a component that a copy must not share (Box2D bodies,
/// fixtures, joints): copying yields a default value, so an instanced copy
/// starts with nothing of its own yet.
template <class T>
class Fresh {
 public:
  Fresh() = default;
  Fresh(const Fresh&) {}
  Fresh& operator=(const Fresh&) {
    value = T{};
    return *this;
  }

  T value{};
  T* operator->() { return &value; }
  const T* operator->() const { return &value; }
  T& operator*() { return value; }
  const T& operator*() const { return value; }
};

}  // namespace hm
