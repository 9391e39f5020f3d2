#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hm {

class Animation;

/// Keeps amountPool copies of one animated effect and plays the first idle one where asked.
/// Reachable by the effect template's name through effectsList from its first frame on.
class PoolEffects final : public ComponentOf<PoolEffects> {
 public:
  /// Scaled seconds a copy stays busy after a play; then it is parked at the origin.
  static constexpr float kBusyTime = 0.8f;

  /// One copy of the effect; owned by its pool's list.
  class Effect : public std::enable_shared_from_this<Effect> {
   public:
    /// The copy, a child of the pool's object.
    Handle<Object> effect;
    /// True from Play until the copy's reset 0.8 s later.
    bool use = false;
    /// The copy's own animation, or none.
    Handle<Animation> animation;
    /// The pool that filled itself last; every reset routine runs on it.
    static Handle<PoolEffects> poolEffects;

    /// The copy is gone, destroyed with whatever it was attached to; never offered again.
    bool IsDestroyed() const;

    /// Starts the animation at world position pos and turns busy until Reset.
    /// Called by PoolEffects::Play only, on an entry held by a pool's list.
    void Play(Vec3 pos);
    /// Waits kBusyTime, then parks the copy at the origin (still active) and frees it.
    /// Holds the entry, so it stays valid even when the pool that owns it goes first.
    static Routine Reset(std::shared_ptr<Effect> entry);
  };

  /// Every registered pool by its effect template's name; emptied when a scene has loaded.
  static std::unordered_map<std::string, Handle<PoolEffects>> effectsList;

  /// The effect template; its name is the pool's key. Set in the scene.
  Handle<Object> effect;
  /// Copies made at the first activation.
  int32_t amountPool = 5;
  /// The copies in creation order; empty until the first activation.
  std::vector<std::shared_ptr<Effect>> pool;

  PoolEffects() = default;
  /// Copies the authored fields only: a copy makes its own copies of the effect.
  PoolEffects(const PoolEffects& o) : ComponentOf(o), effect(o.effect), amountPool(o.amountPool) {}

  /// Plays the first idle, live copy at pos; nothing happens when every copy is busy.
  void Play(Vec3 pos);
  /// Starts reset on this pool's component.
  void RunCorout(Routine reset);
  /// Copies that are alive, and of them those busy.
  int32_t Members() const;
  int32_t Busy() const;

  void Start() override;
  void OnSceneLoaded(int sceneIndex) override;
};

}  // namespace hm
