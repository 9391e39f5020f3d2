#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace hm {

class Object;

/// What the blade and board shops share: one list panel whose children are the items (item i
/// stands for career index i) followed by one child that is not an item. Each item's own image
/// is its background, child 4 its buy button and child 5 its level-lock label. The panel colours
/// the items by their state, buys and selects, and leaves for the game or the menu.
class ShopPanel : public Component {
 public:
  static constexpr Color kSelectedColour{0.39f, 0.37f, 0.286f, 1};
  static constexpr Color kOwnedColour{0.286f, 0.286f, 0.286f, 1};
  static constexpr Color kCannotBuyColour{0.28f, 0.28f, 0.28f, 0.7f};
  static constexpr Color kPayableButton{0.47f, 0.9f, 0.31f, 1};
  static constexpr Color kGreyButton{0.5f, 0.5f, 0.5f, 1};
  static constexpr int kBuyButtonChild = 4;
  static constexpr int kLockLabelChild = 5;

  Handle<Text> txt_Coins;  ///< shows Game::coins
  Handle<Text> txt_Level;  ///< shows Game::lvl

  /// The items: every child but the last.
  int ItemCount() const;
  Object* Item(int index) const;

  /// Every frame: the coin and level labels.
  void Update() override;

  /// Hides the banner and goes straight to the game; time is left as it is.
  void OpenMode_1();
  /// Normal time, the menu on its mode-1 panel, the banner hidden.
  void OpenMenu();

  /// The career arrays of the shop's kind, parallel by index.
  struct Career {
    bool* owned;
    const int32_t* price;
    const int32_t* level;
    int32_t* used;
    size_t count;
  };
  virtual Career Items() const = 0;

 protected:
  ShopPanel() = default;
  ShopPanel(const ShopPanel& o) : Component(o), txt_Coins(o.txt_Coins), txt_Level(o.txt_Level) {}

  /// Colours every item by its state. It never makes a button clickable again and never shows
  /// a hidden child: within one visit coins only fall and owned items stay owned.
  void Refresh();
  /// Owned, paid for and selected at once, then saved and refreshed. Tests nothing itself: the
  /// refresh disables the buy button of an item that cannot be bought. An index outside the
  /// career is refused with one line logged, as no button passes one.
  void Buy(int32_t index);
  /// Makes an owned item the selected one; the flags and the selection are saved either way.
  void SelectItem(int32_t index);
  /// The shop's store writes: a purchase, a selection.
  virtual void SavePurchase() = 0;
  virtual void SaveSelection() = 0;
  /// Step 1 of a refresh, per item, before its colours; the blade shop sizes its items here.
  virtual void PrepareItem(Object& item) {}
  /// The banner, once the panel is in place; call from the derived first activation.
  void ShowBanner();
  /// Screen size in pixels and canvas units per pixel, for sizes the shops give in pixels.
  Vec2 ScreenPixels() const;
  float UnitsPerPixel() const;

 private:
  void RefreshItem(Object& item, const Career& career, size_t index);
};

}  // namespace hm
