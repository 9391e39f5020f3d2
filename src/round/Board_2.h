#pragma once
#include <cstdint>

#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "round/CuttingBoard.h"

namespace hm {

/// The coin board: drawn nine-sliced, and pays five coins once at the end of each game. The
/// HUD tells it as its game-over sequence begins, 1.3 s before that sequence saves the coins.
class Board_2 final : public ComponentOf<Board_2, CuttingBoard> {
 public:
  static constexpr int32_t kBonusCoins = 5;

  /// The notice shown on the HUD when the coins are paid; set on the template.
  Handle<Object> boardBonus;
  /// Payments made by this board in this scene; a game pays once.
  int32_t paidCount = 0;

  void Start() override;
  /// Pays the bonus and shows its notice where the round's notices go.
  bool PayGameOverBonus() override;
};

}  // namespace hm
