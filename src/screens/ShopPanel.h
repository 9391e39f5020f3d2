#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

namespace hm {

/// What the blade and board shops share: one list panel whose children are the items (item i
/// stands for career index i) followed by one child that is not an item. Each item's own image
/// is its background, child 3 its price, child 4 its buy button, child 5 its level-lock label
/// and child 6 the badge that replaces the price once it is owned ("Owned", "Selected"). The
/// panel colours the items by their state, buys and selects, says why a buy cannot be made,
/// and leaves for the game or the menu (Escape or the phone's Back key: the menu).
class ShopPanel : public Component {
 public:
  static constexpr Color kSelectedColour{0.39f, 0.37f, 0.286f, 1};
  static constexpr Color kOwnedColour{0.286f, 0.286f, 0.286f, 1};
  static constexpr Color kCannotBuyColour{0.28f, 0.28f, 0.28f, 0.7f};
  static constexpr Color kPayableButton{0.47f, 0.9f, 0.31f, 1};
  static constexpr Color kGreyButton{0.5f, 0.5f, 0.5f, 1};
  static constexpr int kPriceChild = 3;
  static constexpr int kBuyButtonChild = 4;
  static constexpr int kLockLabelChild = 5;
  static constexpr int kBadgeChild = 6;
  static constexpr const char* kOwnedText = "Owned";
  static constexpr const char* kSelectedText = "Selected";
  static constexpr const char* kNoCoinsText = "Not enough coins";
  /// Scaled seconds the shop's notice stays.
  static constexpr float kNoticeSeconds = 1.6f;

  Handle<Text> txt_Coins;  ///< shows Game::coins
  Handle<Text> txt_Level;  ///< shows Game::lvl
  Handle<Object> p_Notice; ///< why the last tap bought nothing, for a moment; hidden otherwise
  Handle<Text> txt_Notice; ///< its line

  /// The items: every child but the last.
  int ItemCount() const;
  Object* Item(int index) const;

  /// Every frame: the coin and level labels, and Escape or Back to the menu.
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
  ShopPanel(const ShopPanel& o) : Component(o), txt_Coins(o.txt_Coins), txt_Level(o.txt_Level),
        p_Notice(o.p_Notice), txt_Notice(o.txt_Notice) {}

  /// Colours every item by its state and writes the owned items' badges. The buy button of an
  /// item that cannot be bought stays grey but takes the tap, to say why; it never shows a
  /// hidden child again: within one visit coins only fall and owned items stay owned.
  void Refresh();
  /// One tap: owned, paid for and selected at once, then saved and refreshed. An item locked
  /// by level shows the level it needs instead, and one the coins do not cover shakes its
  /// button and says so; nothing is paid or saved then. An index outside the career is
  /// refused with one line logged, as no button passes one.
  void Buy(int32_t index);
  /// Makes an owned item the selected one; the flags and the selection are saved either way.
  /// A tap on a locked item shows the level it needs.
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
  void ShowBadge(Object& item, const Career& career, size_t index);
  /// The lock label shakes and its text becomes the notice.
  void ShowLevelNeeded(Object& item);
  void ShowNotice(const std::string& text);
  Routine HideNotice(uint32_t serial);

  uint32_t noticeSerial = 0;  ///< a newer notice keeps its own full time
};

}  // namespace hm
