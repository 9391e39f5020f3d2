#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hm {

/// Lends copies of one template for a number of seconds and takes them back afterwards.
/// Grows by one copy whenever every copy is lent; never shrinks.
class PoolObjects final : public ComponentOf<PoolObjects> {
 public:
  /// What is copied; should be inactive so that fresh copies wait hidden. Set in the scene.
  Handle<Object> objectPool;
  /// Copies made at the first activation.
  int32_t amount = 3;
  /// Every copy in creation order, lent or not.
  std::vector<Handle<Object>> objects;

  PoolObjects() = default;
  /// Copies the authored fields only: a copy makes its own copies.
  PoolObjects(const PoolObjects& o) : ComponentOf(o), objectPool(o.objectPool), amount(o.amount) {}

  /// Activates the first idle copy (a new one when none is idle) and takes it back, under
  /// this object and inactive, lifetime scaled seconds later. Null only without a template.
  /// A negative lifetime logs and counts as 0.
  Object* GetObject(int32_t lifetime);
  /// Waits time scaled seconds, then puts go back under this object and deactivates it.
  Routine Life(Handle<Object> go, float time);
  /// Copies that are alive, and of them those lent (active themselves).
  int32_t Members() const;
  int32_t Busy() const;

  void Start() override;

 private:
  Object* MakeCopy();
};

}  // namespace hm
