#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hm {

/// The play scene's score holder and its target points.
class Mode_1 final : public ComponentOf<Mode_1> {
 public:
  /// The game score; every cut adds one. Zeroed when the game's Mode_1 starts.
  static int32_t score;
  /// Adds points while the game is on. Once the last life is gone the score is the game's
  /// result: the panel shows it, the experience and the best take it, and a piece still flying
  /// through the blade or the saw disk adds nothing the HUD would show and the result would not.
  static void AddScore(int32_t points);
  /// Scene objects whose world x, y are the launch targets; at least one.
  std::vector<Handle<Object>> targetPoints;

  /// A random target point of the game in world units; a screen-derived one
  /// (Game::CalculateTargetPoint) when no Mode_1 is live or it has no points.
  static Vec2 GetRandomPoint();

  void Awake() override;
  void Start() override;

 private:
  static Handle<Mode_1> Inst;
  friend struct Mode_1Statics;
};

}  // namespace hm
