#pragma once
#include <cstdint>

#include "screens/ShopPanel.h"

namespace hm {

/// The board shop's list panel (scene "Boards"); its items keep the widths the scene gives.
class MngrCuttingBoards final : public ComponentOf<MngrCuttingBoards, ShopPanel> {
 public:
  /// Loads the boards, the coins and the experience.
  void Awake() override;
  /// Refresh, banner.
  void Start() override;

  void BuyBoard(int32_t iBoard) { Buy(iBoard); }
  void Select(int32_t iBoard) { SelectItem(iBoard); }
  void HandleBoards() { Refresh(); }

  Career Items() const override;

 protected:
  void SavePurchase() override;
  void SaveSelection() override;
};

}  // namespace hm
