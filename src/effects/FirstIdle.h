#pragma once
#include <vector>

#include "platform/core/Handle.h"

namespace hm {

/// The pools' one rule for lending a member: walk the list in order and take the first
/// member that is still there and idle (`use` false); null when every one is busy or gone.
/// A member destroyed this frame still answers its handle until the frame ends, so it is
/// passed over by name rather than by its handle.
template <class T>
T* FirstIdle(const std::vector<Handle<T>>& pool) {
  for (const Handle<T>& entry : pool) {
    T* member = entry.Get();
    if (member && !member->IsDestroyed() && !member->use) return member;
  }
  return nullptr;
}

}  // namespace hm
