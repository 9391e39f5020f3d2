#pragma once
#include <cstdint>

#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "round/CuttingBoard.h"

namespace hm {

class UI;

/// The coin board: drawn nine-sliced, and pays five coins once at the end of each game. It
/// meets the HUD's game-over routine only through UI::gameOver: the routine raises it and
/// saves the coins 1.3 s later, and this check, polling every second, pays before that save
/// and clears the flag so the payment is not repeated.
class Board_2 final : public ComponentOf<Board_2, CuttingBoard> {
 public:
  static constexpr int32_t kBonusCoins = 5;
  static constexpr float kCheckPeriod = 1.0f;  ///< scaled seconds between looks at the flag

  /// The notice shown on the HUD when the coins are paid; set on the template.
  Handle<Object> boardBonus;
  /// The live HUD, looked up at first activation.
  Handle<UI> ui;
  /// Payments made by this board in this scene; a game pays once.
  int32_t paidCount = 0;

  void Start() override;

 private:
  Routine CheckGame();
  void PayBonus();
};

}  // namespace hm
