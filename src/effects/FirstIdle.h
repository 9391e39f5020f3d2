#pragma once
#include <memory>
#include <vector>

#include "platform/core/Handle.h"

namespace hm {

namespace detail {
template <class T>
T* PoolMember(const Handle<T>& entry) { return entry.Get(); }
template <class T>
T* PoolMember(const std::shared_ptr<T>& entry) { return entry.get(); }
}  // namespace detail

/// The pools' one rule for lending a member: walk the list in order and take the first
/// member that is still there and idle (`use` false); null when every one is busy or gone.
/// A member destroyed this frame still answers its handle until the frame ends, so it is
/// passed over by IsDestroyed rather than by its handle.
template <class Entry>
auto FirstIdle(const std::vector<Entry>& pool) -> decltype(detail::PoolMember(pool.front())) {
  for (const Entry& entry : pool) {
    auto* member = detail::PoolMember(entry);
    if (member && !member->IsDestroyed() && !member->use) return member;
  }
  return nullptr;
}

}  // namespace hm
