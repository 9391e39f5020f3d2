/*
 * Runs a shop's item list over the arrays that the derived class hands over through Items(): it
 * paints the items, carries out purchases and selections, and leaves for the game or the menu. Buy
 * and SelectItem test the index and the item's state, write through the Career pointers, save
 * through the derived class's hooks and repaint with Refresh. Refusals over level or coins end in
 * ShowNotice, whose routine hides the panel later. Coins and level must be loaded before the first
 * Refresh, because the colours depend on them.
 */
#include "screens/ShopPanel.h"

#include <cstdio>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "progression/Game.h"
#include "progression/PlayTime.h"
#include "progression/SceneNames.h"
#include "screens/Advertising.h"
#include "texts/Language.h"
#include "screens/Menu.h"
#include "screens/WidgetShake.h"
#include "platform/core/Log.h"

namespace hm {

namespace {

void SetImageColour(Object& o, Color c) {
  if (auto* image = o.GetComponent<UiImage>()) image->color = c;
}

}  // namespace

// A panel with no children gives -1, which Item and Refresh both treat as having no items.
int ShopPanel::ItemCount() const { return object().ChildCount() - 1; }

Object* ShopPanel::Item(int index) const {
  return index >= 0 && index < ItemCount() ? object().GetChild(index) : nullptr;
}

void ShopPanel::Update() {
  if (Text* coins = txt_Coins.Get()) coins->text = std::to_string(Game::coins);
  if (Text* level = txt_Level.Get()) level->text = std::to_string(Game::lvl);
  const Input& in = world().input;
  if (in.GetKeyDown("Escape") || in.GetKeyDown("AC Back")) OpenMenu();
}

void ShopPanel::Refresh() {
  const Career career = Items();
  for (int i = 0; i < ItemCount(); ++i) {
    // A scene with more items than the career has entries leaves the extra ones alone.
    if (static_cast<size_t>(i) >= career.count) break;
    RefreshItem(*Item(i), career, static_cast<size_t>(i));
  }
}

void ShopPanel::RefreshItem(Object& item, const Career& career, size_t i) {
  PrepareItem(item);
  Object* buy = item.GetChild(kBuyButtonChild);
  Object* lock = item.GetChild(kLockLabelChild);
  // The grey button still takes the tap: the buy then says why it cannot be made.
  auto cannotBuy = [&] {
    if (buy) SetImageColour(*buy, kGreyButton);
    SetImageColour(item, kCannotBuyColour);
  };
  const bool owned = career.owned[i];
  if (owned) SetImageColour(item, static_cast<int32_t>(i) == *career.used ? kSelectedColour : kOwnedColour);
  if (!owned) {
    if (career.price[i] > Game::coins) cannotBuy();
    else if (buy) SetImageColour(*buy, kPayableButton);
  }
  // Tested last so that level overrides price: with 80 coins, a price of 50 and level 3 of a
  // needed 5, the button turns green above and grey here. The lock label goes only once the level
  // is reached.
  if (Game::lvl < career.level[i]) cannotBuy();
  else if (lock) lock->SetActive(false);
  if (owned && buy) buy->SetActive(false);
  ShowBadge(item, career, i);
}

void ShopPanel::ShowBadge(Object& item, const Career& career, size_t i) {
  Object* badge = item.GetChild(kBadgeChild);
  // Leaving before the price is hidden keeps it visible on an item that has no badge child.
  if (!career.owned[i] || !badge) return;
  if (Object* price = item.GetChild(kPriceChild)) price->SetActive(false);
  badge->SetActive(true);
  if (auto* label = badge->GetComponent<Text>())
    label->text = Language::Translate(static_cast<int32_t>(i) == *career.used ? kSelectedText : kOwnedText);
}

void ShopPanel::Buy(int32_t index) {
  const Career career = Items();
  if (index < 0 || static_cast<size_t>(index) >= career.count) {
    Warn("shop: no item %d to buy", index);
    return;
  }
  const auto i = static_cast<size_t>(index);
  // A repeated tap on an owned item must not pay twice.
  if (career.owned[i]) return;
  Object* item = Item(index);
  // Level comes before coins, so an item failing both tests reports the level.
  if (Game::lvl < career.level[i]) {
    if (item) ShowLevelNeeded(*item);
    return;
  }
  if (career.price[i] > Game::coins) {
    if (Object* buy = item ? item->GetChild(kBuyButtonChild) : nullptr)
      if (auto* shake = buy->GetComponent<WidgetShake>()) shake->Play();
    ShowNotice(Language::Translate(kNoCoinsText));
    return;
  }
  career.owned[i] = true;
  // Coins equal to the price are enough: 50 coins pay for an item costing 50, and -50 is passed
  // here.
  Game::AddCoins(-career.price[i]);
  *career.used = index;
  SavePurchase();
  Refresh();
}

void ShopPanel::SelectItem(int32_t index) {
  const Career career = Items();
  const bool known = index >= 0 && static_cast<size_t>(index) < career.count;
  if (known && career.owned[static_cast<size_t>(index)]) {
    *career.used = index;
    Refresh();
  } else if (known && Game::lvl < career.level[static_cast<size_t>(index)]) {
    if (Object* item = Item(index)) ShowLevelNeeded(*item);
  }
  SaveSelection();
}

void ShopPanel::ShowLevelNeeded(Object& item) {
  Object* lock = item.GetChild(kLockLabelChild);
  if (!lock) return;
  if (auto* shake = lock->GetComponent<WidgetShake>()) shake->Play();
  // The lock already reads "Required Level -= N =-" in the player's language.
  if (auto* label = lock->GetComponent<Text>()) {
    // Works on a copy, so the lock label keeps its line breaks while the notice gets spaces.
    std::string text = label->text;
    for (char& c : text)
      if (c == '\n') c = ' ';
    ShowNotice(text);
  }
}

void ShopPanel::ShowNotice(const std::string& text) {
  Text* label = txt_Notice.Get();
  Object* panel = p_Notice.Get();
  if (!label || !panel) return;
  label->text = text;
  panel->SetActive(true);
  StartRoutine(HideNotice(++noticeSerial));
}

Routine ShopPanel::HideNotice(uint32_t serial) {
  co_await WaitSeconds(kNoticeSeconds);
  // With notices at 0 s and 1 s, the first routine wakes at 1.6 s, finds serial 2 instead of its 1
  // and leaves the panel up; the second hides it at 2.6 s.
  if (serial != noticeSerial) co_return;
  if (Object* panel = p_Notice.Get()) panel->SetActive(false);
}

void ShopPanel::ShowBanner() { Advertising::ShowBanner(); }

void ShopPanel::OpenMode_1() {
  Advertising::HideBanner();
  world().LoadScene(kPlaySceneIndex);
}

void ShopPanel::OpenMenu() {
  world().SetTimeSettings(PlayTime::kScale, PlayTime::kFixedStep);
  // Set before the scene loads, because Menu::Start reads and clears it.
  Menu::showMode_1 = true;
  Advertising::HideBanner();
  world().LoadScene(kMenuSceneIndex);
}

Vec2 ShopPanel::ScreenPixels() const { return UiSystem::Of(world()).ScreenSize(); }

// At a canvas scale of 2 this gives 0.5, so 100 pixels become 50 units. Without a canvas or a
// positive scale it falls back to 1, which also avoids dividing by zero.
float ShopPanel::UnitsPerPixel() const {
  const auto* rt = GetComponent<RectTransform>();
  const Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
  const float scale = canvas ? canvas->ScaleFactor() : 1;
  return scale > 0 ? 1 / scale : 1;
}

}  // namespace hm
