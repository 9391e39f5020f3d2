#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hm {

/// The player's career, process-wide, outliving every scene.
class Game final : public ComponentOf<Game> {
 public:
  static int32_t exp;        ///< total experience: the sum of all finished games' scores
  static int32_t expLocal;   ///< experience inside the current level
  static int32_t lvl;        ///< current level, 1 or more
  static int32_t coins;
  static int32_t leftExp;    ///< requirement of the current level
  static std::array<bool, 4> blades;
  static std::array<int32_t, 4> priceBlades;
  static std::array<int32_t, 4> levelBlades;
  static std::array<bool, 3> boards;
  static std::array<int32_t, 3> priceBoards;
  static std::array<int32_t, 3> levelBoards;
  static int32_t usedBlade;  ///< index of the selected blade
  static int32_t usedBoard;  ///< index of the selected cutting board
  static int32_t countCompleteMissions;
  static bool newLevel;  ///< raised when the level went up; cleared by the HUD
  static std::string firstSaw;  ///< leading digit of the saw stock, empty below 10
  static std::string secondSaw; ///< the other digits of the saw stock
  static int32_t colorBlood; ///< 0 or 1: which blood templates and colours are used

  static constexpr float kTargetMinX = 0.35f;  ///< of the screen width
  static constexpr float kTargetMaxX = 0.65f;
  static constexpr float kTargetY = 0.68f;     ///< of the screen height

  /// A fresh screen-derived target in world units: between 35 % and 65 % of
  /// the width at 68 % of the height, through the main camera.
  static Vec2 CalculateTargetPoint();
};

}  // namespace hm
