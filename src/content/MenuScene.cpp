#include "content/MenuScene.h"

#include <functional>
#include <string>

#include "content/AdsContent.h"
#include "content/MenuBackdrop.h"
#include "content/MenuPictures.h"
#include "content/MissionTemplates.h"
#include "content/SoundButton.h"
#include "content/Sprites.h"
#include "content/WidgetPictures.h"
#include "missions/MngrMissions.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/WidgetDef.h"
#include "texts/Language.h"
#include "screens/Menu.h"

namespace hm::content {

namespace {

// Layout in canvas units of the 1920 x 1080 reference; the canvas follows the screen height.
constexpr float kMargin = 40;
constexpr Vec2 kBigButton{520, 150};
constexpr Vec2 kShopButton{400, 132};
constexpr float kCornerButton = 132;
constexpr Vec2 kPromoSize{480, 240};
constexpr Vec2 kRewardButton{480, 130};
// Bottom edge of the reward button, 24 units above the shop buttons: 40 + 120 + 24 = 184. The
// small text above the button builds on this value too.
constexpr float kRewardBottom = kMargin + kShopButton.y + 24;

constexpr Color kTitle{0.95f, 0.16f, 0.14f, 1};
constexpr Color kGlyph{0.16f, 0.16f, 0.2f, 1};
constexpr Color kModalShade{0, 0, 0, 0.94f};
/// A question's or a notice's box: over the whole column of the modes' buttons, Play to Mode 2.
constexpr Vec2 kModalBox{1300, 620};
constexpr Color kOutline{0, 0, 0, 0.9f};
constexpr Color kGold{1, 0.86f, 0.3f, 1};

using Place = WidgetDef;

Object* Widget(World& world, Object* parent, const std::string& name, const Place& p) {
  return CreateWidget(world, parent, name, p);
}

// Spans its whole parent, so children anchored to its centre or corners are placed as if they sat
// on the canvas itself. It has no picture of its own; the notices add a shade where they need one.
Object* Panel(World& world, Object* parent, const std::string& name) {
  return CreateWidget(world, parent, name, WidgetDef::Fill());
}

// The outline is fixed at 4 here; a caller that wants another width changes it on the returned
// Text, as the title does.
Text* Label(World& world, Object* parent, const std::string& name, const std::string& text, const Place& p,
            float size, Color colour = Color::White(), TextAnchor alignment = TextAnchor::MiddleCenter) {
  return CreateLabel(world, parent, name, text, p,
                     {.size = size, .colour = colour, .alignment = alignment, .outline = 4, .outlineColour = kOutline});
}

using MenuCall = void (Menu::*)();

// The listener keeps a handle, not a pointer, and resolves it at each press, so a press after the
// Menu is gone does nothing. It fits only methods without parameters; AskExit takes a bool, so its
// buttons bring their own lambdas with the same check.
std::function<void()> Call(const Handle<Menu>& menu, MenuCall operation) {
  return [menu, operation] {
    if (Menu* m = menu.Get()) (m->*operation)();
  };
}

/// A button with a face and a caption; English captions are translated with the scene.
Button* TextButton(World& world, Object* parent, const std::string& name, const Place& p, const std::string& caption,
                   std::function<void()> onClick) {
  Object* o = Widget(world, parent, name, p);
  Picture(o, "button", ImageType::Sliced);
  auto* button = o->AddComponent<Button>();
  button->AddListener(std::move(onClick));
  // The letters scale with the button's height: 150 gives a size of 63, 120 gives 50.4. The
  // caption sits 2 units above the centre of the face.
  CreateLabel(world, o, "Caption", caption, {{0.5f, 0.5f}, {0, 2}, p.size}, {.size = p.size.y * 0.42f, .colour = kGlyph});
  return button;
}

/// "+1 saw" above the shops: a rewarded video for one saw, so the saw missions stay possible
/// once the stock is spent. The menu shows it only while a video is loaded.
void BuildRewardButton(World& world, Object* root, Menu& menu) {
  Object* o = Widget(world, root, "btnReward", {{0, 0}, {kMargin, kRewardBottom}, kRewardButton, {0, 0}});
  Picture(o, "button", ImageType::Sliced);
  o->AddComponent<Button>()->AddListener(Call(menu.HandleOf<Menu>(), &Menu::WatchVideo));
  Picture(Widget(world, o, "Video", {{0, 0.5f}, {24, 0}, {100, 75}, {0, 0.5f}}), "video");
  // Room for "+1 saw after a game" on two lines while the saw waits for a finished game.
  menu.txtReward = CreateLabel(world, o, "Caption", "+1 saw",
                               {{0, 0.5f}, {136, 0}, {kRewardButton.x - 156, kRewardButton.y - 10}, {0, 0.5f}},
                               {.size = 52, .colour = kGlyph, .alignment = TextAnchor::MiddleLeft, .wrap = true,
                                .shrinkToFit = true})
                       ->HandleOf<Text>();
  menu.btnReward = o->GetHandle();
}

void BuildTopBar(World& world, Object* root, Menu& menu) {
  const Handle<Menu> self = menu.HandleOf<Menu>();
  Object* coins = Widget(world, root, "Coins", {{0, 1}, {kMargin, -kMargin}, {500, 100}, {0, 1}});
  Picture(Widget(world, coins, "Coin", {{0, 0.5f}, {0, 0}, {90, 90}, {0, 0.5f}}), "coin");
  menu.txt_Coins = Label(world, coins, "txt_Coins", "0", {{0, 0.5f}, {110, 0}, {400, 100}, {0, 0.5f}}, 72, kGold,
                         TextAnchor::MiddleLeft)->HandleOf<Text>();
  // The saw stock beside the coins: what "+1 saw" adds to and the HUD's saw button spends.
  Object* saws = Widget(world, root, "Saws", {{0, 1}, {kMargin + 520, -kMargin}, {320, 100}, {0, 1}});
  Picture(Widget(world, saws, "Saw", {{0, 0.5f}, {0, 0}, {90, 90}, {0, 0.5f}}), "saw");
  menu.txt_Saws = Label(world, saws, "txt_Saws", "10", {{0, 0.5f}, {110, 0}, {210, 100}, {0, 0.5f}}, 72,
                        Color::White(), TextAnchor::MiddleLeft)->HandleOf<Text>();
  Object* level = Widget(world, root, "Level", {{0, 1}, {kMargin, -kMargin - 110}, {500, 100}, {0, 1}});
  Label(world, level, "Badge", "\u2605", {{0, 0.5f}, {0, 0}, {90, 90}, {0, 0.5f}}, 76, kGold);
  menu.txt_Level = Label(world, level, "txt_Level", "1", {{0, 0.5f}, {110, 0}, {400, 100}, {0, 0.5f}}, 72,
                         Color::White(), TextAnchor::MiddleLeft)->HandleOf<Text>();

  Button* exit = TextButton(world, root, "Exit", {{1, 1}, {-kMargin, -kMargin}, {kCornerButton, kCornerButton}, {1, 1}},
                            "\u2715", [self] {
                              if (Menu* m = self.Get()) m->AskExit(true);
                            });
  (void)exit;
  BuildSoundButton(world, root, "Sound", {{1, 1}, {-kMargin * 2 - kCornerButton, -kMargin}, {kCornerButton, kCornerButton}, {1, 1}});
  Button* privacy = TextButton(world, root, "PrivacyPolicy",
                               {{1, 1}, {-kMargin * 3 - kCornerButton * 2, -kMargin}, {440, kCornerButton}, {1, 1}},
                               Language::Pick("Privacy Policy", "Конфиденциальность"), Call(self, &Menu::PrivacyPolicy));
  menu.btnPrivacy = privacy->object().GetHandle();
}

void BuildShopsAndPromo(World& world, Object* root, Menu& menu) {
  const Handle<Menu> self = menu.HandleOf<Menu>();
  TextButton(world, root, "OpenBlades", {{0, 0}, {kMargin, kMargin}, kShopButton, {0, 0}}, "Blades",
             Call(self, &Menu::OpenBlades));
  // Starts at 40 + 400 + 40 = 480, one margin to the right of the first shop button, which ends at
  // 440.
  TextButton(world, root, "OpenBoards", {{0, 0}, {kMargin * 2 + kShopButton.x, kMargin}, kShopButton, {0, 0}},
             "Meat Boards", Call(self, &Menu::OpenBoards));

  BuildRewardButton(world, root, menu);

  Object* promo = Widget(world, root, "imageAd", {{1, 0}, {-kMargin, kMargin}, kPromoSize, {1, 0}});
  UiImage* frame = promo->AddComponent<UiImage>();
  frame->color = Color::Clear();  // nothing to show until the first frame arrives
  frame->preserveAspect = true;
  menu.imageAd = frame->HandleOf<UiImage>();
  // The whole picture is the link; hidden when no store page is configured.
  Object* open = Widget(world, promo, "btnOpenAd", {{0.5f, 0.5f}, {}, kPromoSize});
  auto* hit = open->AddComponent<UiImage>();
  hit->color = Color::Clear();
  // The link has no look of its own; this clear image only gives presses an area as large as the
  // picture.
  hit->raycastTarget = true;
  menu.btnOpenAd = open->AddComponent<Button>()->HandleOf<Button>();
  // Created after the frame and the link and just as large, so it covers the picture while it is
  // shown.
  Object* loading = Widget(world, promo, "loading", {{0.5f, 0.5f}, {}, kPromoSize});
  Picture(loading, "panel", ImageType::Sliced);
  Label(world, loading, "txt_Loading", "\u2022 \u2022 \u2022", {{0.5f, 0.5f}, {}, kPromoSize}, 90);
  menu.loading = loading->GetHandle();
}

void BuildModes(World& world, Object* root, Menu& menu) {
  const Handle<Menu> self = menu.HandleOf<Menu>();
  Object* modes = Panel(world, root, "p_Modes");
  Text* title = Label(world, modes, "Title", "HACKMIRE", {{0.5f, 0.5f}, {0, 250}, {1600, 260}}, 200, kTitle);
  title->outlineWidth = 10;
  // Centres at -20 and -200 with a height of 150 leave 30 units between the two mode buttons. The
  // upper one ends at 55, clear of the title's box, which begins at 120.
  TextButton(world, modes, "OpenMode_1", {{0.5f, 0.5f}, {0, -20}, kBigButton}, "\u25B6", Call(self, &Menu::OpenMode_1));
  TextButton(world, modes, "OpenMode_2", {{0.5f, 0.5f}, {0, -200}, kBigButton}, Language::Pick("Mode 2", "Режим 2"),
             Call(self, &Menu::OpenMode_2));
  menu.p_Modes = modes->GetHandle();
}

void BuildMode_1(World& world, Object* root, Menu& menu) {
  const Handle<Menu> self = menu.HandleOf<Menu>();
  Object* panel = Panel(world, root, "p_Mode_1");
  // A completed card shows on the HUD where it stands here: low enough to keep clear of the
  // ghost panel, even shaking, and above the HUD's notice lanes.
  Object* grid = Widget(world, panel, "Missions", {{0.5f, 0.5f}, {0, kCardRowY}, {kCardWidth * 3 + kCardSpacing * 2, kCardHeight}});
  auto* row = grid->AddComponent<HorizontalLayoutGroup>();
  row->spacing = kCardSpacing;
  row->childAlignment = TextAnchor::MiddleCenter;
  row->childControlWidth = false;
  // The manager must sit on the object that directly holds the cards: the state report recognises
  // a card as in the grid by finding this component on the card's parent.
  grid->AddComponent<MngrMissions>()->missions = BuildMissionTemplates(world);
  menu.txtAllDone = Label(world, panel, "txtAllDone", "All missions done!", {{0.5f, 0.5f}, {0, 120}, {1400, 120}}, 72, kGold)
                        ->object().GetHandle();
  TextButton(world, panel, "Mode_1", {{0.5f, 0.5f}, {0, -150}, kBigButton}, "\u25B6", Call(self, &Menu::Mode_1));
  TextButton(world, panel, "OpenModes", {{0.5f, 0.5f}, {0, -320}, {kCornerButton * 2, kCornerButton}}, "\u25C0",
             Call(self, &Menu::OpenModes));
  menu.p_Mode_1 = panel->GetHandle();
}

void BuildMode_2(World& world, Object* root, Menu& menu) {
  const Handle<Menu> self = menu.HandleOf<Menu>();
  Object* panel = Panel(world, root, "p_Mode_2");
  // Uses CreateLabel directly because Label offers no wrapping. The text breaks inside 1200 units,
  // and its box ends at 80 - 230 = -150, above the back button's top at -240.
  CreateLabel(world, panel, "txt_Beta",
        "This is a beta version v0.033 of our new game Hackmire. This is the first version of the game and we'll "
        "improve it and create updates. The game will be added new blades, boards, task. Write reviews in your "
        "wishes. Thank you for downloading! :)",
        {{0.5f, 0.5f}, {0, 80}, {1200, 460}}, {.size = 48, .outline = 4, .outlineColour = kOutline, .wrap = true});
  // Shares its name with the back button of p_Mode_1, so a lookup by name has to go through the
  // panel to tell them apart.
  TextButton(world, panel, "OpenModes", {{0.5f, 0.5f}, {0, -300}, {kCornerButton * 2, kCornerButton}}, "\u25C0",
             Call(self, &Menu::OpenModes));
  menu.p_Mode_2 = panel->GetHandle();
}

/// A modal layer over the whole menu: a deep shade that takes every press, so nothing behind
/// the question or the notice can be read or pressed, and a box that nothing shows through
/// (the panel's picture twice over).
Object* Modal(World& world, Object* root, const std::string& name, Vec2 boxSize) {
  Object* layer = Panel(world, root, name);
  auto* shade = layer->AddComponent<UiImage>();
  shade->color = kModalShade;
  shade->raycastTarget = true;
  Object* box = Widget(world, layer, "Box", {{0.5f, 0.5f}, {}, boxSize});
  Picture(box, "panel", ImageType::Sliced);
  Picture(Widget(world, box, "Backing", {{0.5f, 0.5f}, {}, boxSize}), "panel", ImageType::Sliced);
  return box;
}

void BuildNotices(World& world, Object* root, Menu& menu) {
  const Handle<Menu> self = menu.HandleOf<Menu>();
  Object* card = Modal(world, root, "p_Reward", kModalBox);
  Object* notice = card->Parent();
  Picture(Widget(world, card, "Saw", {{0.5f, 0.5f}, {-470, 0}, {260, 260}}), "saw");
  Label(world, card, "txt_Reward", "You got +1 the Circular Saw per view ads!", {{0.5f, 0.5f}, {120, 0}, {940, 480}}, 72)
      ->wrap = true;
  menu.p_Reward = notice->GetHandle();

  // Between the title and the play button; shown over the list of modes only, since the
  // mission cards of mode 1 take that place.
  menu.txtUpdate = CreateLabel(world, root, "txtUpdate", Language::Pick("A new version is ready", "Доступна новая версия"),
                               {{0.5f, 0.5f}, {0, 107}, {900, 90}},
                               {.size = 44, .colour = kGold, .outline = 4, .outlineColour = kOutline, .shrinkToFit = true})
                       ->object().GetHandle();

  menu.tsdsdg = CreateLabel(world, root, "tsdsdg", "False", {{0, 0}, {kMargin, kRewardBottom + kRewardButton.y + 10}, {300, 40}, {0, 0}},
                            {.size = 26, .colour = Color{1, 1, 1, 0.35f}, .alignment = TextAnchor::MiddleLeft})
                    ->HandleOf<Text>();

  Object* box = Modal(world, root, "p_Exit", kModalBox);
  Object* ask = box->Parent();
  Label(world, box, "txt_Exit", Language::Pick("Quit the game?", "Выйти из игры?"), {{0.5f, 0.5f}, {0, 130}, {1100, 160}}, 84);
  TextButton(world, box, "ExitYes", {{0.5f, 0.5f}, {-220, -120}, {360, 150}}, "\u2714", Call(self, &Menu::Exit));
  TextButton(world, box, "ExitNo", {{0.5f, 0.5f}, {220, -120}, {360, 150}}, "\u2715", [self] {
    if (Menu* m = self.Get()) m->AskExit(false);
  });
  menu.p_Exit = ask->GetHandle();
}

}  // namespace

void BuildMenuScene(World& world) {
  // The cutting board behind the menu too, dimmed so the title stands out.
  AddDimmedBoard(world);
  AddMenuBackdrop(world);

  // The first scene a player sees initialises the ad service once per process.
  BuildAdvertising(world);

  Object* root = world.CreateObject("Menu");
  root->AddComponent<Canvas>();
  Menu* menu = root->AddComponent<Menu>();
  BuildTopBar(world, root, *menu);
  BuildModes(world, root, *menu);
  // Built active so that the grid manager exists when cards come back; the menu hides it at start.
  BuildMode_1(world, root, *menu);
  BuildMode_2(world, root, *menu);
  BuildShopsAndPromo(world, root, *menu);
  BuildNotices(world, root, *menu);
}

}  // namespace hm::content
