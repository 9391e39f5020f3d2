#include "screens/MngrBladesPanel.h"

#include "platform/core/Object.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Scrollbar.h"
#include "progression/Game.h"
#include "progression/Saves.h"

namespace hm {

void MngrBladesPanel::Awake() {
  Saves::LoadForBladeShop();
  // The level is shown and tested here: the one the game computes from the experience, never
  // a stored number that may disagree with it.
  Game::LoadLevel();
}

void MngrBladesPanel::Start() {
  // The screen's sizes are pixels; the layout works in canvas units.
  paddingVertical = static_cast<int32_t>(ScreenPixels().y) / kPaddingDivisor;
  if (auto* layout = GetComponent<HorizontalLayoutGroup>())
    layout->padding.top = layout->padding.bottom = static_cast<float>(paddingVertical) * UnitsPerPixel();
  HandleBlades();
  if (Object* parent = object().Parent())
    if (Object* bar = parent->GetChild(1))
      if (auto* scrollbar = bar->GetComponent<Scrollbar>()) scrollbar->SetValue(0);
  ShowBanner();
}

ShopPanel::Career MngrBladesPanel::Items() const {
  return {Game::blades.data(), Game::priceBlades.data(), Game::levelBlades.data(), &Game::usedBlade,
          Game::blades.size()};
}

void MngrBladesPanel::SavePurchase() { Saves::SaveBladePurchase(); }
void MngrBladesPanel::SaveSelection() { Saves::SaveBlades(); }

void MngrBladesPanel::PrepareItem(Object& item) {
  itemWidth = static_cast<int32_t>(ScreenPixels().x / kItemsPerScreenWidth);
  if (auto* element = item.GetComponent<LayoutElement>())
    element->preferredWidth = static_cast<float>(itemWidth) * UnitsPerPixel();
}

}  // namespace hm
