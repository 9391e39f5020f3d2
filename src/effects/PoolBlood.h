#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"

namespace hm {

/// Makes the blood decals of the current colour: once when it is created, again on every
/// scene load it receives, and whenever the blood-colour panel asks (FillPool).
class PoolBlood final : public ComponentOf<PoolBlood> {
 public:
  /// One active decal template per blood colour, indexed by Game::colorBlood; each carries Blood2.
  std::vector<Handle<Object>> blood;
  /// Decals made per fill.
  int32_t countBlood = 15;
  /// The pool created last; FillPool works on it.
  static Handle<PoolBlood> instance;

  /// Loads the blood colour from the store, then makes countBlood decals of it under
  /// instance's object at the world origin. Logs and makes none without an instance or
  /// when the colour has no template.
  static void FillPool();

  void Awake() override;
  void OnSceneLoaded(int sceneIndex) override;
};

}  // namespace hm
