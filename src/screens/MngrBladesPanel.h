#pragma once
#include <cstdint>

#include "screens/ShopPanel.h"

namespace hm {

/// The blade shop's list panel (scene "Blades"): items sized from the screen, a scroll bar
/// that starts at the list's start.
class MngrBladesPanel final : public ComponentOf<MngrBladesPanel, ShopPanel> {
 public:
  /// The screen's width over this is an item's width, in pixels (fraction dropped).
  static constexpr float kItemsPerScreenWidth = 4.5f;
  /// The screen's height over this is the list's top and bottom padding, in pixels.
  static constexpr int32_t kPaddingDivisor = 25;

  /// Top and bottom padding of the list, in screen pixels; computed at first activation.
  int32_t paddingVertical = 0;
  /// The width each item was last given, in screen pixels.
  int32_t itemWidth = 0;

  /// Loads the blades, the experience and the coins.
  void Awake() override;
  /// Padding, refresh, scroll bar to the start, banner.
  void Start() override;

  void BuyBlade(int32_t iBlade) { Buy(iBlade); }
  void Select(int32_t iBlade) { SelectItem(iBlade); }
  void HandleBlades() { Refresh(); }

  Career Items() const override;

 protected:
  void SavePurchase() override;
  void SaveSelection() override;
  void PrepareItem(Object& item) override;
};

}  // namespace hm
