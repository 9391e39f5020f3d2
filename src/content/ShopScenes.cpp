#include "content/ShopScenes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "content/AdsContent.h"
#include "content/MenuBackdrop.h"
#include "content/Sprites.h"
#include "content/WidgetPictures.h"
#include "platform/ads/AdService.h"
#include "platform/automation/StateReport.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/WidgetDef.h"
#include "progression/Game.h"
#include "screens/Advertising.h"
#include "screens/MngrBladesPanel.h"
#include "screens/MngrCuttingBoards.h"
#include "screens/WidgetShake.h"

namespace hm::content {

namespace {

// The shops follow the screen's width, so a row of items fills it in any orientation; on a
// tall screen the items grow tall and the pictures with them. Wider than 16:9 they follow the
// height instead, or the items' fixed rows would leave their pictures a sliver.
constexpr float kMatchWidth = 0, kMatchHeight = 1;
constexpr float kReferenceAspect = 1920.0f / 1080.0f;
/// The built-in banner covers this share of the screen's top while a shop is open (its canvas
/// follows the screen's height: 120 of 1080 units); nothing of the shop goes under it.
constexpr float kBannerShare = 125.0f / 1080.0f;
constexpr float kTopBarHeight = 150;
constexpr float kSideMargin = 40;
constexpr float kBottomMargin = 40;
constexpr float kItemSpacing = 28;
constexpr float kListEdge = 24;        ///< room left of the first item and right of the last
constexpr float kBoardItemWidth = 560; ///< canvas units; the blade items are sized from the screen
constexpr Vec2 kCornerButton{150, 130};
constexpr float kScrollbarHeight = 16;
constexpr Vec2 kNoticeSize{1000, 140};
/// On a tall screen the items stop growing here; the list sits under the top bar.
constexpr float kTallestItem = 760;

// Inside an item, from its bottom edge up; the picture takes what is left.
constexpr float kItemInset = 20;
constexpr float kRowHeight = 124;     ///< the price and the buy button, a thumb's height on a phone
// The description takes the room above the row; the level lock, shown only while the item is
// out of reach, lies across the foot of the picture.
constexpr float kDescriptionBottom = 146, kDescriptionHeight = 194;
constexpr float kPictureBottom = 340;
constexpr float kLockBottom = kPictureBottom, kLockHeight = 90;
constexpr float kNameTop = 16, kNameHeight = 64, kPictureTop = 92;

constexpr Color kShade{0, 0, 0, 0.45f};
constexpr Color kBuyableCard{0.22f, 0.24f, 0.3f, 1};  ///< an item not yet owned, as authored
constexpr Color kGlyph{0.16f, 0.16f, 0.2f, 1};
constexpr Color kName{1, 1, 1, 1};
constexpr Color kDescription{0.86f, 0.86f, 0.9f, 1};
constexpr Color kPrice{1, 0.86f, 0.3f, 1};
constexpr Color kLock{1, 0.5f, 0.32f, 1};
constexpr Color kBadge{0.62f, 0.95f, 0.55f, 1};
constexpr Color kNotice{1, 0.42f, 0.3f, 1};
constexpr Color kOutline{0, 0, 0, 0.85f};
constexpr Color kTrack{0, 0, 0, 0.35f};
constexpr Color kHandle{1, 1, 1, 0.35f};

constexpr const char* kHomeGlyph = "\u2302";
constexpr const char* kPlayGlyph = "\u25B6";

/// One thing a shop sells, as its item shows it.
struct ShopItem {
  const char* name;
  const char* description;
  const char* picture;
};

const std::array<ShopItem, 4> kBlades{{
    {"The First Blade", "A simple blade. One slice - one part of stickman", "bladeIcon0"},
    {"Green Double", "This blade gives a doubled scores", "bladeIcon1"},
    {"Slicer", "With this blade you can cut off 3 part of stickman!", "bladeIcon2"},
    {"Farter", "The blade infects a defilement stickman with a probability of 35%. +5 Points for infecting",
     "bladeIcon3"},
}};

const std::array<ShopItem, 3> kBoards{{
    {"Slicing Board", "Your first slicing Board", "board"},
    {"Board Coins", "This Board gives +5 coins at the end of the game", "board_coins"},
    {"Cave", "Here will fall the cave stakes on stickman. This Board will help you", "board_cave"},
}};

/// A fixed-size widget anchored at one point of its parent.
WidgetDef At(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) { return {anchor, position, size, pivot}; }

/// The shops' labels: bold, on one line, shrunk to fit, with the dark outline.
Text* Label(Object* o, const std::string& text, float size, Color colour, TextAnchor alignment,
            float outline = 0) {
  return AddLabel(*o, text,
                  {.size = size,
                   .colour = colour,
                   .alignment = alignment,
                   .outline = outline,
                   .outlineColour = kOutline,
                   .shrinkToFit = true});
}

Button* MakeButton(World& world, Object* parent, const std::string& name, const WidgetDef& p, const char* glyph,
                   std::function<void()> onClick) {
  Object* o = CreateWidget(world, parent, name, p);
  Picture(o, "button", ImageType::Sliced);
  auto* button = o->AddComponent<Button>();
  button->AddListener(std::move(onClick));
  Label(CreateWidget(world, o, "Glyph",
                     WidgetDef::Span({0, 0}, {1, 1}, {0, 4}, {0, 0})), glyph, p.size.y * 0.6f, kGlyph,
        TextAnchor::MiddleCenter);
  return button;
}

float MatchFor(World& world) {
  const Vec2 screen = UiSystem::Of(world).ScreenSize();
  return screen.y > 0 && screen.x / screen.y > kReferenceAspect ? kMatchHeight : kMatchWidth;
}

/// The top bar under the banner: home, the title, coins, level and play.
template <class Panel>
void BuildTopBar(World& world, Object* root, const std::string& title, Panel& panel) {
  Object* bar = CreateWidget(world, root, "TopBar",
                             WidgetDef::Span({0, 1 - kBannerShare}, {1, 1 - kBannerShare},
                                             {0, -10}, {0, kTopBarHeight}, {0.5f, 1}));
  const Handle<Panel> self = panel.template HandleOf<Panel>();
  MakeButton(world, bar, "OpenMenu", At({0, 0.5f}, {kSideMargin, 0}, kCornerButton, {0, 0.5f}), kHomeGlyph, [self] {
    if (Panel* p = self.Get()) p->OpenMenu();
  });
  Label(CreateWidget(world, bar, "Title",
                     At({0, 0.5f}, {kSideMargin + kCornerButton.x + 40, 0}, {620, 130}, {0, 0.5f})),
        title, 84, Color::White(), TextAnchor::MiddleLeft, 6);
  MakeButton(world, bar, "OpenMode_1", At({1, 0.5f}, {-kSideMargin, 0}, kCornerButton, {1, 0.5f}), kPlayGlyph, [self] {
    if (Panel* p = self.Get()) p->OpenMode_1();
  });
  // Right to left: the level beside the play button, the coins before it.
  const float levelRight = -kSideMargin - kCornerButton.x - 40;
  Picture(CreateWidget(world, bar, "LevelIcon", At({1, 0.5f}, {levelRight - 150, 0}, {96, 96}, {1, 0.5f})), "star");
  panel.txt_Level = Label(CreateWidget(world, bar, "txt_Level",
                                       At({1, 0.5f}, {levelRight, 0}, {140, 110}, {1, 0.5f})), "1",
                          64, Color::White(), TextAnchor::MiddleLeft, 5)
                        ->template HandleOf<Text>();
  const float coinsRight = levelRight - 290;
  Picture(CreateWidget(world, bar, "CoinIcon", At({1, 0.5f}, {coinsRight - 240, 0}, {96, 96}, {1, 0.5f})), "coin");
  panel.txt_Coins = Label(CreateWidget(world, bar, "txt_Coins",
                                       At({1, 0.5f}, {coinsRight, 0}, {230, 110}, {1, 0.5f})), "0",
                          64, kPrice, TextAnchor::MiddleLeft, 5)
                        ->template HandleOf<Text>();
}

/// One item: background card (a button that selects), then children 0 picture, 1 name,
/// 2 description, 3 price, 4 buy button, 5 level lock, 6 the owned badge (hidden).
template <class Panel>
void BuildItem(World& world, Object* list, const Handle<Panel>& panel, int32_t index, const ShopItem& item,
               const std::string& buyName, Vec2 size, int32_t price, int32_t level,
               void (Panel::*buy)(int32_t)) {
  Object* card = CreateWidget(world, list, "Select_" + std::to_string(index), {});
  Picture(card, "itemCard", ImageType::Sliced)->color = kBuyableCard;
  auto* element = card->AddComponent<LayoutElement>();
  element->preferredWidth = size.x;
  element->preferredHeight = size.y;
  card->AddComponent<Button>()->AddListener([panel, index] {
    if (Panel* p = panel.Get()) p->Select(index);
  });

  Picture(CreateWidget(world, card, "Picture",
                       WidgetDef::Span({0, 0}, {1, 1},
                                       {0, (kPictureBottom - kPictureTop) / 2},
                                       {-2 * kItemInset, -(kPictureBottom + kPictureTop)})),
          item.picture);
  Label(CreateWidget(world, card, "Name",
                     WidgetDef::Span({0, 1}, {1, 1}, {0, -kNameTop}, {-2 * kItemInset, kNameHeight}, {0.5f, 1})),
        item.name, 44, kName, TextAnchor::MiddleCenter, 4);
  Text* description = Label(
      CreateWidget(world, card, "Description",
                   WidgetDef::Span({0, 0}, {1, 0},
                                   {0, kDescriptionBottom}, {-2 * kItemInset, kDescriptionHeight}, {0.5f, 0})),
      item.description, 36, kDescription, TextAnchor::MiddleCenter);
  description->wrap = true;

  Object* priceRow = CreateWidget(world, card, "Price",
                                  At({0, 0}, {kItemInset, kItemInset}, {190, kRowHeight}, {0, 0}));
  Picture(CreateWidget(world, priceRow, "Coin", At({0, 0.5f}, {}, {64, 64}, {0, 0.5f})), "coin");
  Label(CreateWidget(world, priceRow, "Amount",
                     At({0, 0.5f}, {72, 0}, {118, kRowHeight}, {0, 0.5f})), std::to_string(price),
        40, kPrice, TextAnchor::MiddleLeft, 3);

  Object* buyButton = CreateWidget(world, card, buyName + "_" + std::to_string(index),
                                   At({1, 0}, {-kItemInset, kItemInset}, {150, kRowHeight}, {1, 0}));
  Picture(buyButton, "button", ImageType::Sliced)->color = ShopPanel::kGreyButton;
  buyButton->AddComponent<WidgetShake>();
  buyButton->AddComponent<Button>()->AddListener([panel, index, buy] {
    if (Panel* p = panel.Get()) (p->*buy)(index);
  });
  Picture(CreateWidget(world, buyButton, "Coin", At({0.5f, 0.5f}, {0, 2}, {62, 62}, {0.5f, 0.5f})), "coin");

  Text* lock = Label(CreateWidget(world, card, "Lock",
                                  WidgetDef::Span({0, 0}, {1, 0},
                                                  {0, kLockBottom}, {-2 * kItemInset, kLockHeight}, {0.5f, 0})),
                     "Required Level\n-= " + std::to_string(level) + " =-", 36, kLock, TextAnchor::MiddleCenter, 3);
  lock->wrap = false;
  lock->object().AddComponent<WidgetShake>();

  Text* badge = Label(CreateWidget(world, card, "Badge",
                                   WidgetDef::Span({0, 0}, {1, 0}, {0, kItemInset}, {-2 * kItemInset, kRowHeight}, {0.5f, 0})),
                      ShopPanel::kOwnedText, 40, kBadge, TextAnchor::MiddleCenter, 3);
  badge->object().SetActive(false);
}

/// Why a tap bought nothing: a strip across the middle of the list, shown for a moment.
void BuildNotice(World& world, Object* root, ShopPanel& panel) {
  Object* strip = CreateWidget(world, root, "p_Notice", At({0.5f, 0.5f}, {0, -60}, kNoticeSize, {0.5f, 0.5f}));
  Picture(strip, "panel", ImageType::Sliced);
  panel.txt_Notice = Label(CreateWidget(world, strip, "txt_Notice", WidgetDef::Span({0, 0}, {1, 1}, {}, {-60, -20})),
                           ShopPanel::kNoCoinsText, 60, kNotice, TextAnchor::MiddleCenter, 5)
                         ->HandleOf<Text>();
  panel.p_Notice = strip->GetHandle();
  strip->SetActive(false);
}

constexpr float kViewTop = 10 + kTopBarHeight + 10;

/// How tall the list and its items are on this screen: the list takes the room under the top
/// bar, but no more than an item of kTallestItem needs with the padding the panel will give it.
struct ListHeight {
  float view = kTallestItem;
  float item = kTallestItem;
};

ListHeight ListHeightFor(World& world) {
  const Vec2 screen = UiSystem::Of(world).ScreenSize();
  const float scale = Canvas::ScaleFor(screen, {1920, 1080}, MatchFor(world));
  ListHeight h;
  if (!(scale > 0) || !(screen.y > 0)) return h;
  const float room = screen.y / scale * (1 - kBannerShare) - kViewTop - kBottomMargin;
  const float padding = std::floor(screen.y / MngrBladesPanel::kPaddingDivisor) / scale;
  h.view = std::max(1.0f, std::min(room, kTallestItem + 2 * padding));
  h.item = std::max(1.0f, h.view - 2 * padding);
  return h;
}

/// The scroll view: child 0 the list panel (whose last child is not an item), child 1 the
/// horizontal scroll bar, inside the view below the items.
Object* BuildScrollView(World& world, Object* root, float height, Object*& barOut) {
  Object* view = CreateWidget(world, root, "Scroll View",
                              WidgetDef::Span({0, 1 - kBannerShare}, {1, 1 - kBannerShare},
                                              {0, -kViewTop}, {-2 * kSideMargin, height}, {0.5f, 1}));
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->horizontal = true;
  scroll->vertical = false;

  Object* list = CreateWidget(world, view, "Panel", WidgetDef::Span({0, 0}, {0, 1}, {}, {0, 0}, {0, 0.5f}));
  auto* layout = list->AddComponent<HorizontalLayoutGroup>();
  layout->childControlWidth = true;
  layout->childControlHeight = true;
  layout->resizeToContent = true;
  layout->spacing = kItemSpacing;
  layout->childAlignment = TextAnchor::MiddleLeft;
  layout->padding.left = layout->padding.right = kListEdge;
  // The panel's padding is set from the screen; until then, a sensible one.
  layout->padding.top = layout->padding.bottom = 40;
  scroll->content = list->GetComponent<RectTransform>()->HandleOf<RectTransform>();

  Object* bar = CreateWidget(world, view, "Scrollbar Horizontal",
                             WidgetDef::Span({0, 0}, {1, 0}, {0, 8}, {-2 * kListEdge, kScrollbarHeight}, {0.5f, 0}));
  bar->AddComponent<UiImage>()->color = kTrack;
  Object* area = CreateWidget(world, bar, "Sliding Area", WidgetDef::Span({0, 0}, {1, 1}, {}, {}, {0.5f, 0.5f}));
  Object* handle = CreateWidget(world, area, "Handle", {});
  handle->AddComponent<UiImage>()->color = kHandle;
  auto* scrollbar = bar->AddComponent<Scrollbar>();
  scrollbar->handleRect = handle->GetComponent<RectTransform>()->HandleOf<RectTransform>();
  scrollbar->direction = ScrollbarDirection::LeftToRight;
  scroll->horizontalScrollbar = scrollbar->HandleOf<Scrollbar>();
  barOut = bar;
  return list;
}

Object* BuildCanvas(World& world) {
  AddDimmedBoard(world);
  BuildAdvertising(world);
  Object* root = world.CreateObject("Shop");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  canvas->matchWidthOrHeight = MatchFor(world);
  Object* shade = CreateWidget(world, root, "Shade", WidgetDef::Span({0, 0}, {1, 1}, {}, {}, {0.5f, 0.5f}));
  shade->AddComponent<UiImage>()->color = kShade;
  return root;
}

/// The list's last child, which is not an item.
void EndList(World& world, Object* list) {
  CreateWidget(world, list, "End", {})->AddComponent<LayoutElement>()->preferredWidth = 0;
}

const char* StateOf(const ShopPanel::Career& career, size_t i) {
  if (career.owned[i]) return static_cast<int32_t>(i) == *career.used ? "selected" : "owned";
  if (Game::lvl < career.level[i]) return "locked";
  if (career.price[i] > Game::coins) return "expensive";
  return "buyable";
}

bool ShownInScene(const Object* o) { return o && o->ActiveInHierarchy(); }

nlohmann::json ShopSection(World& world) {
  ShopPanel* panel = world.FindObjectOfType<ShopPanel>();
  if (!panel) return nullptr;
  const ShopPanel::Career career = panel->Items();
  nlohmann::json items = nlohmann::json::array();
  for (int i = 0; i < panel->ItemCount() && static_cast<size_t>(i) < career.count; ++i) {
    Object* item = panel->Item(i);
    Object* buy = item->GetChild(ShopPanel::kBuyButtonChild);
    const Button* button = buy ? buy->GetComponent<Button>() : nullptr;
    Object* badge = item->GetChild(ShopPanel::kBadgeChild);
    const Text* badgeText = ShownInScene(badge) ? badge->GetComponent<Text>() : nullptr;
    items.push_back({{"index", i},
                     {"state", StateOf(career, static_cast<size_t>(i))},
                     {"badge", badgeText ? nlohmann::json(badgeText->text) : nlohmann::json(nullptr)},
                     {"buyShown", ShownInScene(buy)},
                     {"buyClickable", button && button->IsInteractable()},
                     {"lockShown", ShownInScene(item->GetChild(ShopPanel::kLockLabelChild))}});
  }
  const bool banner = Advertising::AdsOn() && AdService::Active().IsShowing(AdType::kBannerTop);
  const Text* notice = panel->txt_Notice.Get();
  const bool noticeShown = notice && ShownInScene(panel->p_Notice.Get());
  return {{"scene", world.ActiveSceneName()}, {"coins", Game::coins}, {"level", Game::lvl}, {"items", items},
          {"banner", banner}, {"notice", noticeShown ? nlohmann::json(notice->text) : nlohmann::json(nullptr)}};
}

/// What tells the two shops apart: their panel, cards, prices and names.
template <class Panel, size_t N>
struct ShopDef {
  const char* title;
  const std::array<ShopItem, N>& items;
  const char* buyName;       ///< the buy buttons' object name
  float itemWidth;           ///< canvas units
  const std::array<int32_t, N>& prices;
  const std::array<int32_t, N>& levels;
  void (Panel::*buy)(int32_t);
};

template <class Panel, size_t N>
void BuildShopScene(World& world, const ShopDef<Panel, N>& def) {
  Object* root = BuildCanvas(world);
  Object* bar = nullptr;
  const ListHeight height = ListHeightFor(world);
  Object* list = BuildScrollView(world, root, height.view, bar);
  auto* panel = list->AddComponent<Panel>();
  const Handle<Panel> self = panel->template HandleOf<Panel>();
  const Vec2 size{def.itemWidth, height.item};
  for (size_t i = 0; i < N; ++i)
    BuildItem(world, list, self, static_cast<int32_t>(i), def.items[i], def.buyName, size, def.prices[i],
              def.levels[i], def.buy);
  EndList(world, list);
  BuildTopBar(world, root, def.title, *panel);
  BuildNotice(world, root, *panel);
}

}  // namespace

void BuildBladesScene(World& world) {
  // The panel sets the widths from the screen at its start.
  BuildShopScene(world, ShopDef<MngrBladesPanel, 4>{"Blades", kBlades, "BuyBlade", 400, Game::priceBlades,
                                                    Game::levelBlades, &MngrBladesPanel::BuyBlade});
}

void BuildBoardsScene(World& world) {
  BuildShopScene(world, ShopDef<MngrCuttingBoards, 3>{"Meat Boards", kBoards, "BuyBoard", kBoardItemWidth,
                                                      Game::priceBoards, Game::levelBoards,
                                                      &MngrCuttingBoards::BuyBoard});
}

void AddShopSection() { StateReport::AddSection("shop", ShopSection); }

}  // namespace hm::content
